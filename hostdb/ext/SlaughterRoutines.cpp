#include "SessionState.h"

#include <QStringList>
#include <array>

// The slaughter packages: destinations a record conforms to, anomalies, lot owner and farm.
namespace r10::hostdb::ext {

namespace {

// 'A', 'B' or 'AB' (NULL reads as 'AB', both halves); anything else is refused.
std::optional<QString> bandOf(sqlite3_value *v)
{
    if (isNull(v))
        return QStringLiteral("AB");
    const QString band = textOf(v).trimmed().toUpper();
    if (band == u"A" || band == u"B" || band == u"AB")
        return band;
    return std::nullopt;
}

bool loadEnablements(sqlite3 *db, SessionState &s, QString &error)
{
    unsigned int version = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    const sqlite3_int64 changes = sqlite3_total_changes64(db);
    if (s.enablementsLoaded && version == s.enablementsDataVersion && changes == s.enablementsChanges)
        return true;

    Statement st(db, "SELECT ID_DESTINO_ABATE, SIGLA, MINIMO_PH, LIMITE_PH, MINIMO_PH_MATURADO, "
                     "LIMITE_PH_MATURADO, ACEITA_DESCLASSIFICADA FROM \"VELTO_PEC.DESTINO_ABATE\" "
                     "WHERE ATIVO = 1 AND TIPO_DESTINO = 'P' ORDER BY PRIORIDADE, SIGLA");
    std::vector<Enablement> list;
    while (st.step())
        list.push_back({st.integer(0), st.text(1), st.optReal(2), st.optReal(3), st.optReal(4), st.optReal(5),
                        !st.isNull(6) && st.integer(6) == 1});
    if (st.failed()) {
        error = st.error();
        return false;
    }
    s.enablements = std::move(list);
    s.enablementsLoaded = true;
    s.enablementsDataVersion = version;
    s.enablementsChanges = changes;
    return true;
}

void concatenaDestino(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    static const QString kName = QStringLiteral("VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO: ");
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto band = argc > 1 ? bandOf(argv[1]) : std::optional<QString>(QStringLiteral("AB"));
    if (!band) {
        resultError(ctx, QStringLiteral("ORA-20001: banda inválida: %1").arg(textOf(argv[1])));
        return;
    }
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    SessionState &s = *SessionState::of(ctx);
    // The latest reading of each half wins; a half without one conforms to nothing.
    Statement st(db,
                 "SELECT I.BANDA, I.VALOR_PH, H.MATURACAO, EXISTS ("
                 " SELECT 1 FROM \"VELTO_PEC.HISTORICO_ANOMALIA\" A"
                 " JOIN \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" M ON M.CODIGO = A.CODIGO_ANOMALIA"
                 " WHERE A.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE"
                 " AND A.BANDA = CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END)"
                 " FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"
                 " JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H"
                 " ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA"
                 " WHERE I.ID_REGISTRO_ABATE = ?1 ORDER BY I.ID_HISTORICO_ABERTURA_CAMARA_ITEM",
                 &s.statements);
    st.bind(1, argv[0]);
    std::array<BandReading, 2> halves{};
    while (st.step()) {
        const sqlite3_int64 b = st.integer(0);
        if (b != 1 && b != 2)
            continue;
        halves[static_cast<size_t>(b - 1)] = {st.optReal(1), st.integer(2) == 1, st.integer(3) != 0};
    }
    if (st.failed()) {
        resultError(ctx, kName + st.error());
        return;
    }
    // Only now: reading the items opened the read transaction that brings the file's data
    // version up to date, so a change by another connection is seen by the cache check.
    QString error;
    if (!loadEnablements(db, s, error)) {
        resultError(ctx, kName + error);
        return;
    }
    std::vector<BandReading> readings;
    if (band->contains(u'A'))
        readings.push_back(halves[0]);
    if (band->contains(u'B'))
        readings.push_back(halves[1]);
    resultText(ctx, joinSiglas(conformingEnablements(s.enablements, readings)));
}

void concatenaAnomalias(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto band = bandOf(argv[4]);
    if (!band) {
        resultError(ctx, QStringLiteral("ORA-20001: banda inválida: %1").arg(textOf(argv[4])));
        return;
    }
    Statement st(sqlite3_context_db_handle(ctx),
                 "SELECT DISTINCT CODIGO_ANOMALIA FROM \"VELTO_PEC.HISTORICO_ANOMALIA\""
                 " WHERE ID_REGISTRO_ABATE = ?1 AND PONTO_CONTROLE = ?2 AND (?3 = 'AB' OR BANDA = ?3)"
                 " ORDER BY CODIGO_ANOMALIA",
                 &SessionState::of(ctx)->statements);
    st.bind(1, argv[0]);
    st.bind(2, textOf(argv[1]).trimmed().toUpper());
    st.bind(3, *band);
    QStringList codes;
    while (st.step())
        codes << st.text(0);
    if (st.failed()) {
        resultError(ctx, QStringLiteral("VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL: ") +
                             st.error());
        return;
    }
    resultText(ctx, codes.join(u','));
}

void lotLookup(sqlite3_context *ctx, sqlite3_value *lot, const char *sql, const char *name)
{
    if (isNull(lot)) {
        sqlite3_result_null(ctx);
        return;
    }
    Statement st(sqlite3_context_db_handle(ctx), sql, &SessionState::of(ctx)->statements);
    st.bind(1, lot);
    const bool found = st.step();
    if (st.failed()) {
        resultError(ctx, QString::fromUtf8(name) + QStringLiteral(": ") + st.error());
        return;
    }
    if (found)
        resultText(ctx, st.text(0));
    else
        sqlite3_result_null(ctx);
}

void nomePecuaristaLote(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    lotLookup(ctx, argv[0],
              "SELECT E.NOME FROM \"VELTO_PEC.LOTE_ABATE\" L"
              " JOIN \"VELTO_PEC.ORDEM_COMPRA_GADO\" O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
              " JOIN \"VELTO_VEN.ENTIDADE\" E ON E.ID_ENTIDADE = O.ID_ENTIDADE_PECUARISTA"
              " WHERE L.ID_LOTE_ABATE = ?1",
              "VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE");
}

void propriedadeRuralLote(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    lotLookup(ctx, argv[0],
              "SELECT P.NOME FROM \"VELTO_PEC.LOTE_ABATE\" L"
              " JOIN \"VELTO_PEC.ORDEM_COMPRA_GADO\" O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
              " JOIN \"VELTO_PEC.PROPRIEDADE_RURAL\" P ON P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL"
              " WHERE L.ID_LOTE_ABATE = ?1",
              "VELTO_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE");
}

} // namespace

std::vector<Routine> slaughterRoutines()
{
    return {
        {"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO", 1, false, concatenaDestino},
        {"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO", 2, false, concatenaDestino},
        {"VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL", 5, false, concatenaAnomalias},
        {"VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE", 1, false, nomePecuaristaLote},
        {"VELTO_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE", 1, false, propriedadeRuralLote},
    };
}

} // namespace r10::hostdb::ext
