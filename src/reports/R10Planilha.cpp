/*
 * Flattens the report's openings and half carcasses into one table row per half carcass, and
 * writes those rows as semicolon-separated CSV. One column table decides the headings, the cell
 * types and where each value is read. PercorrePlanilha walks the half carcasses and hands each row
 * of typed cells to a callback; MontaPlanilha collects the rows as text, while EscrevePlanilhaCsv
 * sends them straight to a device. Values are read through field references that follow the
 * datasets' cursors, so these functions share the execution's current position. A summary per
 * opening and the list of filter values are built separately from the same datasets.
 */
#include "reports/R10Planilha.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Formatting.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "output/AtomicFile.h"
#include "reports/R10Execucao.h"
#include "reports/R10Produto.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>

namespace r10::reports {

namespace {

// Master columns first, then the item list's, in the order the report prints them; the
// columns added later come last, so that a program reading the first ones by position still
// reads them.
enum class Origem
{
    // Abertura reads cds_Relatorio and Item reads cds_RelatorioItem; Complemento has no dataset
    // field and takes its value from leComplemento.
    Abertura,
    Item,
    Complemento
};

struct Coluna
{
    const char *cabecalho;
    // For a Complemento column this is only a tag: PercorrePlanilha compares it with FAIXA_PH and
    // gives any other tag the carcass classification, so a third such column needs a branch there.
    const char *campo;
    TipoCelula tipo;
    Origem origem;
    double largura;
};

// Headings, cells and types are matched by position in this table, so a new entry reaches every
// output without further lists to update.
const Coluna kColunas[] = {
    {"Data do Abate", "DATA_ABATE", TipoCelula::Data, Origem::Abertura, 13},
    {"Linha Produção", "DESCRICAO_LINHA", TipoCelula::Texto, Origem::Abertura, 26},
    {"Câmara", "DESCRICAO_CAMARA", TipoCelula::Texto, Origem::Abertura, 22},
    {"Fechamento", "DATA_FECHAMENTO_CAMARA", TipoCelula::Momento, Origem::Abertura, 19},
    {"Abertura", "DATA_ABERTURA_CAMARA", TipoCelula::Momento, Origem::Abertura, 19},
    {"Data Início Coleta", "DATA_INICIO_COLETA", TipoCelula::Momento, Origem::Abertura, 19},
    {"Data Final Coleta", "DATA_FIM_COLETA", TipoCelula::Momento, Origem::Abertura, 19},
    {"Lote", "LOTE", TipoCelula::Texto, Origem::Item, 6},
    {"Sequência", "SEQUENCIAL", TipoCelula::Texto, Origem::Item, 10},
    {"Banda", "BANDA", TipoCelula::Texto, Origem::Item, 7},
    {"Habilitação", "PROCEDENCIA", TipoCelula::Texto, Origem::Item, 12},
    {"SISBOV", "NUMERO_DIA", TipoCelula::Texto, Origem::Item, 17},
    {"pH", "VALOR_PH", TipoCelula::Decimal, Origem::Item, 6},
    {"Conforme Para", "STATUS", TipoCelula::Texto, Origem::Item, 22},
    {"Motivo Desclassificação", "ANOMALIAS", TipoCelula::Texto, Origem::Item, 24},
    // The half carcass's own classification ("EX" conforms), which splits the totals into
    // approved and rejected.
    {"Classificação", "STATUS1", TipoCelula::Texto, Origem::Item, 14},
    {"Maturação", "DESC_MATURACA", TipoCelula::Texto, Origem::Abertura, 16},
    {"Faixa de pH Aceita", "FAIXA_PH", TipoCelula::Texto, Origem::Complemento, 18},
    {"Classificação da Meia Carcaça", "STATUS1", TipoCelula::Texto, Origem::Item, 28},
    {"Classificação da Carcaça (filtro Situação)", "CLASSIFICACAO_CARCACA", TipoCelula::Texto,
     Origem::Complemento, 40},
};

// Per half carcass of one opening: the carcass's classification and the limits of the
// destination its reading was classified against.
QStringList complementoDaAbertura()
{
    // The outer join keeps half carcasses that have no destination; their limits come back null
    // and the range stays empty. DECODE turns band 1 into A and everything else, null included,
    // into B, and these letters must equal the item dataset's BANDA text for the key lookup to
    // succeed.
    return {QStringLiteral("SELECT L.SEQUENCIA LOTE,"),
            QStringLiteral("       R.SEQUENCIA_ABATE SEQUENCIAL,"),
            QStringLiteral("       DECODE(I.BANDA,1,'A','B') BANDA,"),
            QStringLiteral("       R.RESULTADO_CLASSIFICACAO CLASSIFICACAO_CARCACA,"),
            QStringLiteral("       DA.MINIMO_PH, DA.LIMITE_PH, DA.MINIMO_PH_MATURADO, DA.LIMITE_PH_MATURADO"),
            QStringLiteral("  FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,"),
            QStringLiteral("       VELTO_PEC.REGISTRO_ABATE R,"),
            QStringLiteral("       VELTO_PEC.LOTE_ABATE L,"),
            QStringLiteral("       VELTO_PEC.DESTINO_ABATE DA"),
            QStringLiteral(" WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE"),
            QStringLiteral("   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE"),
            QStringLiteral("   AND I.ID_DESTINO_ABATE = DA.ID_DESTINO_ABATE (+)"),
            QStringLiteral("   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA")};
}

// The separator keeps different half carcasses apart: lot 1 with sequence 23 and lot 12 with
// sequence 3 would otherwise both start with 123.
QString chaveMeia(const QString &lote, const QString &sequencial, const QString &banda)
{
    return lote + QLatin1Char('|') + sequencial + QLatin1Char('|') + banda;
}

// QString::number ignores the locale and writes no group separators, so the point is the only
// character to swap: 5.4 becomes "5,40".
QString decimalComVirgula(double valor)
{
    return QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// As the opening's legend prints a range: ">= 5,40 E <= 5,80", ">= 5,40", "<= 5,80" or nothing.
QString faixaPh(const data::Field &minimo, const data::Field &limite)
{
    // The case with both limits has to come first, since each later test looks at one field only.
    if (!minimo.IsNull() && !limite.IsNull())
        return QStringLiteral(">= ") + decimalComVirgula(minimo.AsFloat()) + QStringLiteral(" E <= ") +
               decimalComVirgula(limite.AsFloat());
    if (!minimo.IsNull())
        return QStringLiteral(">= ") + decimalComVirgula(minimo.AsFloat());
    if (!limite.IsNull())
        return QStringLiteral("<= ") + decimalComVirgula(limite.AsFloat());
    return QString();
}

// A default value, with both texts empty, stands for a half carcass that the extra query did not
// return.
struct Complemento
{
    QString faixa;
    QString classificacao;
};

// The added columns of every half carcass of the opening under the master's cursor.
QHash<QString, Complemento> leComplemento(const R10Execucao &execucao)
{
    const data::ClientDataSet &abertura = *execucao.cds_Relatorio;
    // The maturation flag picks which pair of limits is read for the whole opening: 1 takes the
    // matured pair, any other value the plain pair.
    const bool maturada = abertura.FieldByName(QStringLiteral("MATURACAO")).AsInteger() == 1;
    data::Query q(&execucao.conexao());
    q.SetSQL(complementoDaAbertura());
    // The id travels as a double, which holds whole numbers exactly up to 2^53.
    q.ParamByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"))
        .SetAsFloat(abertura.FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).AsFloat());
    q.Open();
    // Looked up once after Open; the references then give the values of whichever record the loop
    // stands on.
    const data::Field &lote = q.FieldByName(QStringLiteral("LOTE"));
    const data::Field &sequencial = q.FieldByName(QStringLiteral("SEQUENCIAL"));
    const data::Field &banda = q.FieldByName(QStringLiteral("BANDA"));
    const data::Field &classificacao = q.FieldByName(QStringLiteral("CLASSIFICACAO_CARCACA"));
    const data::Field &minimo =
        q.FieldByName(maturada ? QStringLiteral("MINIMO_PH_MATURADO") : QStringLiteral("MINIMO_PH"));
    const data::Field &limite =
        q.FieldByName(maturada ? QStringLiteral("LIMITE_PH_MATURADO") : QStringLiteral("LIMITE_PH"));
    QHash<QString, Complemento> porMeia;
    // If two records share a key, the later one replaces the earlier.
    for (q.First(); !q.Eof(); q.Next())
        porMeia.insert(chaveMeia(lote.AsString(), sequencial.AsString(), banda.AsString()),
                       {faixaPh(minimo, limite), classificacao.AsString()});
    return porMeia;
}

// Dates and numbers keep their values only: the CSV formats them (TextoDaCelula), the workbook
// does not need to.
CelulaPlanilha celula(const data::Field &campo, TipoCelula tipo, bool anomalias)
{
    CelulaPlanilha c;
    // A null field leaves here with no value set; nula is cleared only past this point, so a
    // stored zero stays distinct from no value.
    if (campo.IsNull())
        return c;
    c.nula = false;
    switch (tipo) {
    case TipoCelula::Data:
    case TipoCelula::Momento:
        c.momento = campo.AsDateTime();
        break;
    case TipoCelula::Decimal:
        c.numero = campo.AsFloat();
        break;
    case TipoCelula::Texto:
        c.texto = anomalias ? listaAnomalias(campo.AsString()) : campo.AsString();
        break;
    }
    return c;
}

// An empty text becomes a null cell, so a missing range looks the same to the consumer as a null
// database field.
CelulaPlanilha celulaDeTexto(const QString &texto)
{
    CelulaPlanilha c;
    c.nula = texto.isEmpty();
    c.texto = texto;
    return c;
}

} // namespace

const std::vector<ColunaPlanilha> &ColunasPlanilha()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<ColunaPlanilha> colunas = [] {
        std::vector<ColunaPlanilha> v;
        for (const Coluna &c : kColunas)
            v.push_back({QString::fromUtf8(c.cabecalho), c.tipo, c.largura});
        return v;
    }();
    return colunas;
}

// The same row vector is refilled for each half carcass, so the callback must copy whatever it
// keeps after it returns.
void PercorrePlanilha(const R10Execucao &execucao,
                      const std::function<void(const std::vector<CelulaPlanilha> &)> &fazer)
{
    std::vector<const data::Field *> campos;
    std::vector<bool> anomalias;
    for (const Coluna &c : kColunas) {
        anomalias.push_back(qstrcmp(c.campo, "ANOMALIAS") == 0);
        const data::ClientDataSet *origem = c.origem == Origem::Abertura ? execucao.cds_Relatorio
                                            : c.origem == Origem::Item   ? execucao.cds_RelatorioItem
                                                                         : nullptr;
        // The pointers are resolved once and used throughout the walk, so the datasets must keep
        // their field objects until it ends. A null pointer marks a Complemento column.
        campos.push_back(origem ? &origem->FieldByName(QString::fromLatin1(c.campo)) : nullptr);
    }
    const data::Field &idAbertura =
        execucao.cds_Relatorio->FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"));
    const data::ClientDataSet &itens = *execucao.cds_RelatorioItem;
    const data::Field &lote = itens.FieldByName(QStringLiteral("LOTE"));
    const data::Field &sequencial = itens.FieldByName(QStringLiteral("SEQUENCIAL"));
    const data::Field &banda = itens.FieldByName(QStringLiteral("BANDA"));
    std::optional<double> aberturaLida;
    QHash<QString, Complemento> complemento;
    std::vector<CelulaPlanilha> linha(std::size(kColunas));
    execucao.PercorreMeiasCarcacas([&](const data::ClientDataSet &, const data::ClientDataSet &) {
        // The empty optional differs from every id, so the first half carcass always loads the
        // extra columns. After that the query runs only when the id changes: openings 7, 7, 9 cost
        // two queries. It has to run inside the callback because leComplemento reads the opening
        // from the master's current record.
        if (aberturaLida != idAbertura.AsFloat()) {
            complemento = leComplemento(execucao);
            aberturaLida = idAbertura.AsFloat();
        }
        // A key that is not found yields empty texts, so the row is still delivered with those two
        // cells null.
        const Complemento extra =
            complemento.value(chaveMeia(lote.AsString(), sequencial.AsString(), banda.AsString()));
        for (size_t i = 0; i < std::size(kColunas); ++i) {
            const Coluna &c = kColunas[i];
            if (campos[i])
                linha[i] = celula(*campos[i], c.tipo, anomalias[i]);
            else
                linha[i] =
                    celulaDeTexto(qstrcmp(c.campo, "FAIXA_PH") == 0 ? extra.faixa : extra.classificacao);
        }
        fazer(linha);
    });
}

// Works in two passes: the walk over half carcasses counts approved and rejected per opening id,
// then a loop over the master builds one entry per record and picks up its counts.
std::vector<AberturaPlanilha> AberturasPlanilha(const R10Execucao &execucao)
{
    data::ClientDataSet &mestre = *execucao.cds_Relatorio;
    const data::Field &id = mestre.FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"));
    const data::Field &status1 = execucao.cds_RelatorioItem->FieldByName(QStringLiteral("STATUS1"));
    QHash<qint64, std::pair<int, int>> contagens; // approved, rejected
    execucao.PercorreMeiasCarcacas([&](const data::ClientDataSet &, const data::ClientDataSet &) {
        // The first access to an id creates a pair of zeros.
        std::pair<int, int> &c = contagens[static_cast<qint64>(id.AsFloat())];
        // The totals count a half carcass not yet classified among the rejected.
        ++(status1.AsString() == QLatin1String("EX") ? c.first : c.second);
    });
    const auto momento = [&mestre](const char *campo) {
        return mestre.FieldByName(QString::fromLatin1(campo)).AsDateTime();
    };
    std::vector<AberturaPlanilha> aberturas;
    // Restarts from the first record, as the counting pass has used the same cursor.
    for (mestre.First(); !mestre.Eof(); mestre.Next()) {
        AberturaPlanilha a;
        a.camara = mestre.FieldByName(QStringLiteral("DESCRICAO_CAMARA")).AsString();
        a.maturacao = mestre.FieldByName(QStringLiteral("DESC_MATURACA")).AsString();
        a.fechamento = momento("DATA_FECHAMENTO_CAMARA");
        a.abertura = momento("DATA_ABERTURA_CAMARA");
        a.inicioColeta = momento("DATA_INICIO_COLETA");
        a.fimColeta = momento("DATA_FIM_COLETA");
        a.totalHoras = mestre.FieldByName(QStringLiteral("TOTAL_HORAS")).AsString();
        // Needs both moments. Closing at 18:00 and opening at 06:30 the next day is 45000 seconds,
        // or 12.5 hours; an opening earlier than the closing would come out negative.
        if (a.fechamento.isValid() && a.abertura.isValid())
            a.horas = static_cast<double>(a.fechamento.secsTo(a.abertura)) / 3600.0;
        const data::Field &cabecas = mestre.FieldByName(QStringLiteral("TOTAL_CABECAS_CAMARA"));
        if (!cabecas.IsNull())
            a.carcacas = cabecas.AsFloat();
        // An opening without half carcasses has no entry, and value() then gives 0 and 0.
        const std::pair<int, int> c = contagens.value(static_cast<qint64>(id.AsFloat()));
        a.aprovadas = c.first;
        a.reprovadas = c.second;
        aberturas.push_back(std::move(a));
    }
    // Puts the cursor back on the first record, since FiltrosDaPlanilha and others read the master
    // wherever it stands.
    mestre.First();
    return aberturas;
}

// The production line and the user come from the master's current record, so the cursor must be on
// a record when this is called.
FiltrosPlanilha FiltrosDaPlanilha(const R10Execucao &execucao, const QDateTime &emissao)
{
    const data::ClientDataSet &mestre = *execucao.cds_Relatorio;
    static const char *const kSituacoes[] = {"Conforme", "Não Conforme", "Todas"};
    // Used as an index into kSituacoes: 1 gives "Não Conforme", and a value outside 0 to 2 gives
    // an empty text instead of reading past the array.
    const int situacao = execucao.Filtros.situacao;
    FiltrosPlanilha f;
    f.dataAbate = execucao.Filtros.dataAbate;
    f.emissao = emissao;
    f.valores = {
        {QStringLiteral("Data do Abate"), f.dataAbate.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("Linha Produção"), mestre.FieldByName(QStringLiteral("DESCRICAO_LINHA")).AsString()},
        {QStringLiteral("Situação"),
         situacao >= 0 && situacao <= 2 ? QString::fromUtf8(kSituacoes[situacao]) : QString()},
        {QStringLiteral("Habilitações"), execucao.listaProcedenciaFiltro},
        {QStringLiteral("Lotes"), execucao.listaLoteFiltro},
        {QStringLiteral("Câmaras"), execucao.listaCamaraFiltro},
        {QStringLiteral("Assinatura"), execucao.TextoAssinatura()},
        {QStringLiteral("Usuário"), mestre.FieldByName(QStringLiteral("USUARIO")).AsString()},
        {QStringLiteral("Emissão"), emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))},
        {QStringLiteral("Versão"), ProdutoVersao()},
    };
    return f;
}

QString TextoDaCelula(const CelulaPlanilha &celula, TipoCelula tipo)
{
    if (celula.nula)
        return QString();
    switch (tipo) {
    case TipoCelula::Data:
        // In these patterns mm is the month and nn the minutes, unlike the Qt patterns in
        // FiltrosDaPlanilha, where MM is the month and mm the minutes.
        return data::formatDateTime(QStringLiteral("dd/mm/yyyy"), celula.momento);
    case TipoCelula::Momento:
        return data::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), celula.momento);
    case TipoCelula::Decimal:
        // As the report prints it, and with a comma whatever the number settings of the run.
        return decimalComVirgula(celula.numero);
    case TipoCelula::Texto:
        break;
    }
    // Only text cells get the leading-character check; formatted dates and decimals have already
    // returned.
    return celulaTexto(celula.texto);
}

// Keeps every row in memory as text; EscrevePlanilhaCsv formats cells the same way without holding
// them.
PlanilhaMeiasCarcacas MontaPlanilha(const R10Execucao &execucao)
{
    PlanilhaMeiasCarcacas planilha;
    for (const ColunaPlanilha &c : ColunasPlanilha())
        planilha.cabecalho << c.cabecalho;
    const std::vector<ColunaPlanilha> &colunas = ColunasPlanilha();
    PercorrePlanilha(execucao, [&](const std::vector<CelulaPlanilha> &linha) {
        QStringList textos;
        for (size_t i = 0; i < linha.size(); ++i)
            textos << TextoDaCelula(linha[i], colunas[i].tipo);
        planilha.linhas.push_back(std::move(textos));
    });
    return planilha;
}

// Spreadsheet programs may take a text starting with one of these characters as a formula, so an
// apostrophe is put in front. Signed numbers are exempt: "=A1" becomes "'=A1", "-5,4" stays as it
// is, and a lone "-" gets the apostrophe. The empty test comes first because front() needs at
// least one character.
QString celulaTexto(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    if (texto.isEmpty() || !QStringView(u"=+-@\t\r").contains(texto.front()) || numero.match(texto).hasMatch())
        return texto;
    return QLatin1Char('\'') + texto;
}

QString listaAnomalias(const QString &lista)
{
    QStringList codigos = lista.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &c : codigos)
        c = c.trimmed();
    // Splitting drops parts with no characters, but a part of blanks becomes empty only after
    // trimming, hence this second removal: "3, ,7" ends as "3, 7".
    codigos.removeAll(QString());
    return codigos.join(QStringLiteral(", "));
}

// Quotes a value only when it holds the separator, a quote or a line break, or has white space at
// either end. A decimal such as 5,40 stays bare because the separator is a semicolon.
QString campoCsv(const QString &valor)
{
    const bool aspas = valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('"')) ||
                       valor.contains(QLatin1Char('\n')) || valor.contains(QLatin1Char('\r')) ||
                       (!valor.isEmpty() && (valor.front().isSpace() || valor.back().isSpace()));
    if (!aspas)
        return valor;
    QString dobrado = valor;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: 12"A becomes "12""A".
    dobrado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

namespace {

// Separators go between fields, so an empty field keeps its place: a, empty, b gives a;;b.
QString linhaCsv(const QStringList &campos)
{
    QString texto;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i > 0)
            texto += QLatin1Char(';');
        texto += campoCsv(campos[i]);
    }
    return texto + QLatin1String("\r\n");
}

} // namespace

QByteArray textoCsv(const PlanilhaMeiasCarcacas &planilha)
{
    QString texto = linhaCsv(planilha.cabecalho);
    for (const QStringList &l : planilha.linhas)
        texto += linhaCsv(l);
    // The three bytes are the UTF-8 byte order mark, which lets spreadsheet programs recognise the
    // encoding; it must come first and only once.
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

// The device must already be open for writing. The result counts the half carcass rows, without
// the heading.
int EscrevePlanilhaCsv(const R10Execucao &execucao, QIODevice &saida)
{
    // Row by row: the file's own flush and commit report any failure.
    QStringList cabecalho;
    for (const ColunaPlanilha &c : ColunasPlanilha())
        cabecalho << c.cabecalho;
    saida.write(QByteArray("\xEF\xBB\xBF") + linhaCsv(cabecalho).toUtf8());
    int linhas = 0;
    const std::vector<ColunaPlanilha> &colunas = ColunasPlanilha();
    PercorrePlanilha(execucao, [&](const std::vector<CelulaPlanilha> &linha) {
        QStringList campos;
        for (size_t i = 0; i < linha.size(); ++i)
            campos << TextoDaCelula(linha[i], colunas[i].tipo);
        // UTF-8 carries no state between characters, so encoding each row separately gives the
        // same bytes as encoding the whole text.
        saida.write(linhaCsv(campos).toUtf8());
        ++linhas;
    });
    return linhas;
}

int EscrevePlanilhaCsv(const R10Execucao &execucao, const QString &arquivo)
{
    data::AtomicFile file(arquivo);
    // An exception from the walk or from flush leaves the function before commit is reached, so
    // the count is returned only after a completed commit.
    const int linhas = EscrevePlanilhaCsv(execucao, file.device());
    file.flush();
    file.commit();
    return linhas;
}

} // namespace r10::reports
