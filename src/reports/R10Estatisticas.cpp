/*
 * Fills the key table and the in-memory legend that the report's statistics draw on.
 * CarregaAnomalias runs one query for the whole line and date, then writes key 5 per row and key 6
 * per code that ItensDelimitados splits out of the row. The legend has its own order:
 * RecriaLegendaGeral creates the empty dataset, and AcumulaLegendaGeral then adds texts to it,
 * looking each up first.
 */
#include "reports/R10Estatisticas.h"

#include "data/ClientDataSet.h"
#include "data/Connection.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "errors/Errors.h"
#include "reports/R10Statements.h"
#include "session/DatabaseRoutines.h"

namespace r10::reports {

namespace {

bool ehBranco(QChar c)
{
    // Space, tab and line breaks count as blank, but the null character that at() gives past the
    // end does not.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QStringList ItensDelimitados(const QString &texto)
{
    const QChar delimitador = QLatin1Char(',');
    const QChar aspas = QLatin1Char('"');
    QStringList itens;
    const qsizetype n = texto.size();
    qsizetype p = 0;
    // Lets the quote test look one character ahead even on the last one.
    auto at = [&](qsizetype i) { return i < n ? texto.at(i) : QChar(); };
    while (p < n && ehBranco(at(p)))
        ++p;
    while (p < n) {
        QString item;
        if (at(p) == aspas) {
            ++p;
            while (p < n) {
                if (at(p) == aspas) {
                    // Two quotes inside a quoted item stand for one: "a""b" gives a"b. A single
                    // quote closes the item, and an item never closed runs to the end of the text.
                    if (at(p + 1) == aspas) {
                        item += aspas;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += at(p++);
            }
        } else {
            // Unquoted items end at a blank or a comma, so 12 15 gives two items. A comma right
            // here gives an empty one, which is how A,,B yields three.
            const qsizetype inicio = p;
            while (p < n && !ehBranco(at(p)) && at(p) != delimitador)
                ++p;
            item = texto.mid(inicio, p - inicio);
        }
        itens << item;
        while (p < n && ehBranco(at(p)))
            ++p;
        if (p < n && at(p) == delimitador) {
            // The loop would stop after a final comma without adding anything, so the empty item
            // is added here: A, gives A and an empty text.
            if (p + 1 >= n)
                itens << QString();
            do
                ++p;
            while (p < n && ehBranco(at(p)));
        }
    }
    return itens;
}

void InsertClausulaInQtde(data::Connection &connection, int chave, const QString &habilitacao, double qtde)
{
    data::Query query(&connection);
    query.SetSQL(sql::InsertClausulaInQtde());
    query.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
    query.ParamByName(QStringLiteral("HABILITACAO")).SetAsString(habilitacao);
    query.ParamByName(QStringLiteral("QTDE")).SetAsFloat(qtde);
    query.ExecSQL();
}

void CarregaAnomalias(data::Connection &connection, const FiltrosExecucao &filtros)
{
    data::Query anomalias(&connection);
    anomalias.SetSQL(sql::Q_Anomalias());
    anomalias.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetAsFloat(filtros.idLinhaProducao);
    anomalias.ParamByName(QStringLiteral("DATA_ABATE")).SetAsDate(filtros.dataAbate);
    anomalias.ParamByName(QStringLiteral("SITUACAO")).SetAsInteger(filtros.situacao);
    anomalias.ParamByName(QStringLiteral("FILTRARPROCEDENCIA")).SetAsInteger(filtros.filtrarProcedencia);
    anomalias.ParamByName(QStringLiteral("FILTRARLOTE")).SetAsInteger(filtros.filtrarLote);
    anomalias.ParamByName(QStringLiteral("FILTRARCAMARA")).SetAsInteger(filtros.filtrarCamara);

    // Opened before the deletes, so the old rows and their replacements change together.
    data::Transaction transacao(connection);
    session::DeleteClausulaIn(connection, 5);
    session::DeleteClausulaIn(connection, 6);
    anomalias.Open();
    const data::Field &sigla = anomalias.FieldByName(QStringLiteral("SIGLA"));
    const data::Field &codigos = anomalias.FieldByName(QStringLiteral("ANOMALIAS"));
    // One statement object per key, prepared once, instead of one per row.
    data::Query chave5(&connection), chave6(&connection);
    chave5.SetSQL(sql::InsertClausulaInQtde());
    chave6.SetSQL(sql::InsertClausulaInQtde());
    chave5.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(5);
    chave6.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(6);
    // Each inserted row counts as one; the quantity and the key stay fixed while the loop changes
    // HABILITACAO alone.
    chave5.ParamByName(QStringLiteral("QTDE")).SetAsFloat(1);
    chave6.ParamByName(QStringLiteral("QTDE")).SetAsFloat(1);
    // A row with ANOMALIAS "3,7" writes one key-5 row with its SIGLA and two key-6 rows, 3 and 7.
    // The two field references are read again on each pass and give the current row's values.
    for (anomalias.First(); !anomalias.Eof(); anomalias.Next()) {
        chave5.ParamByName(QStringLiteral("HABILITACAO")).SetAsString(sigla.AsString());
        chave5.ExecSQL();
        // A half carcass without codes still counts under key 5.
        if (codigos.IsNull())
            continue;
        for (const QString &codigo : ItensDelimitados(codigos.AsString())) {
            try {
                chave6.ParamByName(QStringLiteral("HABILITACAO")).SetAsString(codigo);
                chave6.ExecSQL();
            } catch (const Error &) {
                // A code that cannot be recorded must not cost the others their count.
            }
        }
    }
    transacao.Commit();
}

void RecriaLegendaGeral(data::ClientDataSet &legendaGeral)
{
    legendaGeral.Close();
    // Drops the sort on descricao that the previous generation's title band set, before the fields
    // are defined anew.
    legendaGeral.SetIndexFieldNames(QString());
    legendaGeral.FieldDefs().clear();
    // Held whole: a cut text would never match the one it repeats, and would lose its maturation.
    legendaGeral.FieldDefs().push_back({QStringLiteral("descricao"), data::FieldType::String, 0});
    legendaGeral.FieldDefs().push_back({QStringLiteral("ph"), data::FieldType::String, 39});
    legendaGeral.CreateDataSet();
}

void AcumulaLegendaGeral(data::ClientDataSet &legendaGeral, const QString &descricao,
                         const QString &descricaoPh, const QString &ph)
{
    // The suffix is part of the lookup key, so one description can appear twice, with and without
    // maturation. Any descricaoPh other than the exact text compared here, an empty one included,
    // gets " sem Maturação".
    const QString texto =
        descricao + (descricaoPh == QLatin1String("pH Aceito Maturacao") ? QStringLiteral(" com Maturação")
                                                                         : QStringLiteral(" sem Maturação"));
    if (legendaGeral.Locate(QStringLiteral("descricao"), {texto}))
        return;
    legendaGeral.Append();
    legendaGeral.FieldByName(QStringLiteral("descricao")).SetAsString(texto);
    legendaGeral.FieldByName(QStringLiteral("ph")).SetAsString(ph);
    legendaGeral.Post();
}

} // namespace r10::reports
