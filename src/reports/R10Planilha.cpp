#include "reports/R10Planilha.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Formatting.h"
#include "errors/Errors.h"
#include "output/AtomicFile.h"
#include "reports/R10Execucao.h"

#include <QIODevice>
#include <QRegularExpression>

namespace r10::reports {

namespace {

// Master columns first, then the item list's, in the order the report prints them.
struct Coluna
{
    const char *cabecalho;
    const char *campo;
    enum Tipo
    {
        Texto,
        Data,
        Momento,
        Decimal
    } tipo;
    bool doItem;
};

const Coluna kColunas[] = {
    {"Data do Abate", "DATA_ABATE", Coluna::Data, false},
    {"Linha Produção", "DESCRICAO_LINHA", Coluna::Texto, false},
    {"Câmara", "DESCRICAO_CAMARA", Coluna::Texto, false},
    {"Fechamento", "DATA_FECHAMENTO_CAMARA", Coluna::Momento, false},
    {"Abertura", "DATA_ABERTURA_CAMARA", Coluna::Momento, false},
    {"Data Início Coleta", "DATA_INICIO_COLETA", Coluna::Momento, false},
    {"Data Final Coleta", "DATA_FIM_COLETA", Coluna::Momento, false},
    {"Lote", "LOTE", Coluna::Texto, true},
    {"Sequência", "SEQUENCIAL", Coluna::Texto, true},
    {"Banda", "BANDA", Coluna::Texto, true},
    {"Habilitação", "PROCEDENCIA", Coluna::Texto, true},
    {"SISBOV", "NUMERO_DIA", Coluna::Texto, true},
    {"pH", "VALOR_PH", Coluna::Decimal, true},
    {"Conforme Para", "STATUS", Coluna::Texto, true},
    {"Motivo Desclassificação", "ANOMALIAS", Coluna::Texto, true},
    // The half carcass's own classification ("EX" conforms), which splits the totals into
    // approved and rejected.
    {"Classificação", "STATUS1", Coluna::Texto, true},
};

QString valor(const data::Field &campo, Coluna::Tipo tipo)
{
    if (campo.IsNull())
        return QString();
    switch (tipo) {
    case Coluna::Data:
        return data::formatDateTime(QStringLiteral("dd/mm/yyyy"), campo.AsDateTime());
    case Coluna::Momento:
        return data::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), campo.AsDateTime());
    case Coluna::Decimal:
        // As the report prints it, and with a comma whatever the number settings of the run.
        return QString::number(campo.AsFloat(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    case Coluna::Texto:
        break;
    }
    return celulaTexto(campo.AsString());
}

} // namespace

PlanilhaMeiasCarcacas MontaPlanilha(const R10Execucao &execucao)
{
    PlanilhaMeiasCarcacas planilha;
    std::vector<const data::Field *> campos;
    for (const Coluna &c : kColunas) {
        planilha.cabecalho << QString::fromUtf8(c.cabecalho);
        const data::ClientDataSet &origem = c.doItem ? *execucao.cds_RelatorioItem : *execucao.cds_Relatorio;
        campos.push_back(&origem.FieldByName(QString::fromLatin1(c.campo)));
    }
    execucao.PercorreMeiasCarcacas([&](const data::ClientDataSet &, const data::ClientDataSet &) {
        QStringList linha;
        for (size_t i = 0; i < campos.size(); ++i)
            linha << valor(*campos[i], kColunas[i].tipo);
        planilha.linhas.push_back(std::move(linha));
    });
    return planilha;
}

QString celulaTexto(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    if (texto.isEmpty() || !QStringView(u"=+-@\t\r").contains(texto.front()) || numero.match(texto).hasMatch())
        return texto;
    return QLatin1Char('\'') + texto;
}

QString campoCsv(const QString &valor)
{
    const bool aspas = valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('"')) ||
                       valor.contains(QLatin1Char('\n')) || valor.contains(QLatin1Char('\r')) ||
                       (!valor.isEmpty() && (valor.front().isSpace() || valor.back().isSpace()));
    if (!aspas)
        return valor;
    QString dobrado = valor;
    dobrado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

QByteArray textoCsv(const PlanilhaMeiasCarcacas &planilha)
{
    QString texto;
    auto linha = [&texto](const QStringList &campos) {
        for (qsizetype i = 0; i < campos.size(); ++i) {
            if (i > 0)
                texto += QLatin1Char(';');
            texto += campoCsv(campos[i]);
        }
        texto += QLatin1String("\r\n");
    };
    linha(planilha.cabecalho);
    for (const QStringList &l : planilha.linhas)
        linha(l);
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

int EscrevePlanilhaCsv(const R10Execucao &execucao, QIODevice &saida)
{
    const PlanilhaMeiasCarcacas planilha = MontaPlanilha(execucao);
    saida.write(textoCsv(planilha)); // the file's own flush and commit report any failure
    return static_cast<int>(planilha.linhas.size());
}

int EscrevePlanilhaCsv(const R10Execucao &execucao, const QString &arquivo)
{
    data::AtomicFile file(arquivo);
    const int linhas = EscrevePlanilhaCsv(execucao, file.device());
    file.flush();
    file.commit();
    return linhas;
}

} // namespace r10::reports
