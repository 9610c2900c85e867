/*
 * Builds an indented Portuguese text report of a host database by walking it top down: company,
 * production line, slaughter date, chamber opening. Each level is a query bound to the key read
 * from the row above, so the outer statements stay half read while the inner ones run on the same
 * connection. The code issues only SELECTs and appends each line to one string as its row is read.
 * Levels with no rows below a line or a date get an explicit line saying so.
 */
#include "gen/DemoSummary.h"

#include "common/HostDate.h"
#include "gen/SqliteUtil.h"

#include <QDate>
#include <QTextStream>

namespace r10::hostdb {

namespace {

// Only the first ten characters are parsed, so a time after the date is ignored: "2031-02-07
// 00:00:00" gives "07/02/2031". Text that is not a date in that form gives an empty string,
// because an invalid QDate formats to nothing.
QString brazilianDate(const QString &hostDate)
{
    return QDate::fromString(hostDate.left(10), QStringLiteral("yyyy-MM-dd"))
        .toString(QStringLiteral("dd/MM/yyyy"));
}

// The SQL must use ?1 for the number and ?2 for the text. A query without a row gives 0, the same
// as a count of nothing.
qint64 scalar(sqlite3 *db, const QString &sql, qint64 a, const QString &b)
{
    Statement st(db, sql);
    st.bind(1, a);
    st.bind(2, b);
    return st.step() ? st.integer(0) : 0;
}

} // namespace

QString summarizeHostDatabase(sqlite3 *db)
{
    QString out;
    QTextStream s(&out);
    Statement companies(db, QStringLiteral("SELECT CODIGO_EMPRESA, NOME_FANTASIA, SIF, LOGOTIPO IS NOT NULL "
                                           "FROM \"VELTO_FIS.EMPRESA\" ORDER BY CODIGO_EMPRESA"));
    while (companies.step()) {
        const qint64 company = companies.integer(0);
        s << "Empresa " << company << " - " << companies.text(1) << " (SIF " << companies.text(2) << ", "
          << (companies.integer(3) ? "com logotipo" : "sem logotipo") << ")\n";
        Statement lines(db, QStringLiteral("SELECT ID_LINHA_PRODUCAO, DESCRICAO, ATIVA, TIPO_PROCESSO "
                                           "FROM \"VELTO_PCP.LINHA_PRODUCAO\" WHERE CODIGO_EMPRESA = ?1 "
                                           "ORDER BY ID_LINHA_PRODUCAO"));
        lines.bind(1, company);
        while (lines.step()) {
            const qint64 line = lines.integer(0);
            s << "  Linha " << line << " - " << lines.text(1) << " (processo " << lines.text(3)
              << (lines.integer(2) ? ", ativa" : ", inativa") << ")\n";
            // UNION merges both sources and drops duplicates, so a day with 300 head and two
            // openings comes out once, and a day with openings but no head is still listed. The
            // year-first text sorts in date order.
            Statement dates(db,
                            QStringLiteral("SELECT DATA_ABATE FROM \"VELTO_PEC.REGISTRO_ABATE\" "
                                           "WHERE ID_LINHA_PRODUCAO = ?1 UNION "
                                           "SELECT DATA_ABATE FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" "
                                           "WHERE ID_LINHA_PRODUCAO = ?1 ORDER BY 1"));
            dates.bind(1, line);
            bool any = false;
            while (dates.step()) {
                any = true;
                // Kept exactly as stored, because the queries below compare it for equality; the
                // dd/MM/yyyy form is for display only.
                const QString day = dates.text(0);
                const qint64 lots = scalar(db,
                                           QStringLiteral("SELECT COUNT(*) FROM \"VELTO_PEC.LOTE_ABATE\" "
                                                          "WHERE ID_LINHA_PRODUCAO = ?1 AND DATA = ?2"),
                                           line, day);
                const qint64 head = scalar(db,
                                           QStringLiteral("SELECT COUNT(*) FROM \"VELTO_PEC.REGISTRO_ABATE\" "
                                                          "WHERE ID_LINHA_PRODUCAO = ?1 AND DATA_ABATE = ?2"),
                                           line, day);
                // Items are matched to the line and date through their opening, which holds both.
                const qint64 halves = scalar(
                    db,
                    QStringLiteral("SELECT COUNT(*) FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I "
                                   "JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H "
                                   "ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA "
                                   "WHERE H.ID_LINHA_PRODUCAO = ?1 AND H.DATA_ABATE = ?2"),
                    line, day);
                s << "    " << brazilianDate(day) << ": " << lots << " lotes, " << head << " cabeças, "
                  << halves << " meias carcaças em câmara\n";
                // The LEFT JOIN keeps an opening without items, and counting the item's key rather
                // than rows makes it 0 instead of 1. Openings of the same chamber follow in order
                // of their id.
                Statement openings(
                    db,
                    QStringLiteral("SELECT H.ID_HISTORICO_ABERTURA_CAMARA, C.CODIGO_CAMARA, C.DESCRICAO, "
                                   "H.MATURACAO, COUNT(I.ID_HISTORICO_ABERTURA_CAMARA_ITEM) "
                                   "FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H "
                                   "JOIN \"VELTO_MAT.CAMARA\" C ON C.ID_CAMARA = H.ID_CAMARA "
                                   "LEFT JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I "
                                   "ON I.ID_HISTORICO_ABERTURA_CAMARA = H.ID_HISTORICO_ABERTURA_CAMARA "
                                   "WHERE H.ID_LINHA_PRODUCAO = ?1 AND H.DATA_ABATE = ?2 "
                                   "GROUP BY H.ID_HISTORICO_ABERTURA_CAMARA ORDER BY C.CODIGO_CAMARA, 1"));
                openings.bind(1, line);
                openings.bind(2, day);
                bool opened = false;
                while (openings.step()) {
                    opened = true;
                    s << "      abertura " << openings.integer(0) << ": câmara " << openings.integer(1)
                      << " - " << openings.text(2) << ", "
                      << (openings.integer(3) ? "com maturação" : "sem maturação") << ", "
                      << openings.integer(4) << " itens\n";
                }
                if (!opened)
                    s << "      nenhuma abertura de câmara nesta data\n";
            }
            // Reached only when the line has neither slaughter records nor openings, since either
            // one yields a date.
            if (!any)
                s << "    sem abates\n";
        }
    }
    return out;
}

} // namespace r10::hostdb
