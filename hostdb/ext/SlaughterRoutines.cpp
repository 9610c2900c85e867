/*
 * Answers per-record questions about slaughter data: which destinations a record's halves conform
 * to, which anomaly codes it has at a control point, and two names reached from a lot. The first
 * two normally read a memo in SessionState, which one query over the tables fills and a change to
 * those tables invalidates. When the id is not a whole number, the tables are not settled or the
 * memo is unusable, they run a query for the single record instead, and both ways are meant to
 * give the same text. The lot lookups query on each call through one shared helper.
 */
#include "SessionState.h"

#include <QStringList>
#include <array>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

// The slaughter packages: destinations a record conforms to, anomalies, lot owner and farm.
namespace r10::hostdb::ext {

namespace {

// Refreshes the session's enablement list if its table has changed. The new list is built aside
// and swapped in only after a complete read, so a failure leaves the old list with its old stamp.
bool loadEnablements(sqlite3 *db, SessionState &s, QString &error)
{
    if (s.tables.unchanged(db, s.enablementsStamp, TableVersions::bit(Watched::Destinations)))
        return true;
    // Taken before the query, so the stamp never claims to cover a write that came after the rows
    // were read.
    const TableVersions::Stamp stamp = s.tables.stamp(db);
    Statement st(db, "SELECT ID_DESTINO_ABATE, SIGLA, MINIMO_PH, LIMITE_PH, MINIMO_PH_MATURADO, "
                     "LIMITE_PH_MATURADO, ACEITA_DESCLASSIFICADA FROM \"VELTO_PEC.DESTINO_ABATE\" "
                     "WHERE ATIVO = 1 AND TIPO_DESTINO = 'P' ORDER BY PRIORIDADE, SIGLA");
    std::vector<Enablement> list;
    // The four pH limits stay optional, which keeps an absent limit distinct from a limit of 0. A
    // NULL in ACEITA_DESCLASSIFICADA counts as not accepting.
    while (st.step())
        list.push_back({st.integer(0), st.text(1), st.optReal(2), st.optReal(3), st.optReal(4), st.optReal(5),
                        !st.isNull(6) && st.integer(6) == 1});
    if (st.failed()) {
        error = st.error();
        return false;
    }
    s.enablements = std::move(list);
    s.enablementsStamp = stamp;
    return true;
}

// The id a routine is asked about as the memos key it: a whole number given as one. Anything
// else (text, a fraction) is left to a per-call query, which compares as SQLite does.
std::optional<sqlite3_int64> recordKey(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v);
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // 12.0 becomes key 12, while 12.5 is left to the query. The bound lies below 2^53, where a
        // double still holds each whole number exactly, and it also keeps infinities and
        // overflowing values away from the cast.
        if (std::floor(d) == d && std::fabs(d) < 9.0e15)
            return static_cast<sqlite3_int64>(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Trimmed and in upper case, as the routines read a band or a control point; ASCII without a
// detour, anything else through QString's rules.
std::string foldedText(sqlite3_value *v)
{
    // The text must be fetched before the byte count: this call may convert the value to UTF-8,
    // and the count has to describe the converted form.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    if (!p)
        return {};
    bool ascii = true;
    for (int k = 0; k < n && ascii; ++k)
        ascii = static_cast<unsigned char>(p[k]) < 0x80;
    if (!ascii)
        return textOf(v).trimmed().toUpper().toStdString();
    // Space, plus the control characters from tab to carriage return.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    int from = 0, to = n;
    // The second loop stops at from, so text made only of blanks ends as an empty range, not a
    // reversed one.
    while (from < to && blank(p[from]))
        ++from;
    while (to > from && blank(p[to - 1]))
        --to;
    std::string out(p + from, p + to);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// 0 for 'A', 1 for 'B', 2 for 'AB' (NULL reads as both halves); nullopt for anything else.
std::optional<int> bandIndex(sqlite3_value *v)
{
    // The index serves three uses that must stay in step: the slot in Record::answers, the entry
    // in kBands and the choice of halves in destinationsOf.
    if (isNull(v))
        return 2;
    const std::string band = foldedText(v);
    if (band == "A")
        return 0;
    if (band == "B")
        return 1;
    if (band == "AB")
        return 2;
    return std::nullopt;
}

void resultUtf8(sqlite3_context *ctx, const QByteArray &utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because callers pass
    // temporaries and texts owned by a memo that may be refilled later.
    if (utf8.isEmpty())
        sqlite3_result_null(ctx); // Oracle holds no empty text
    else
        sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// The latest reading of each half wins; a half without one conforms to nothing.
constexpr const char *kReadingColumns =
    "I.BANDA, I.VALOR_PH, H.MATURACAO, EXISTS ("
    " SELECT 1 FROM \"VELTO_PEC.HISTORICO_ANOMALIA\" A"
    " JOIN \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" M ON M.CODIGO = A.CODIGO_ANOMALIA"
    " WHERE A.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE"
    " AND A.BANDA = CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END)"
    " FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"
    " JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H"
    " ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA";

// The half a row reads (0 for A, 1 for B) and its reading; -1 for a band that is neither.
int readingOf(const Statement &st, int first, BandReading &reading)
{
    // first is the column where kReadingColumns begins: 1 when the record id precedes it, 0 in the
    // single-record query. The offsets below follow that column order, so the two must change
    // together. BANDA 1 gives half 0 and BANDA 2 gives half 1.
    const sqlite3_int64 b = st.integer(first);
    if (b != 1 && b != 2)
        return -1;
    reading = {st.optReal(first + 1), st.integer(first + 2) == 1, st.integer(first + 3) != 0};
    return static_cast<int>(b - 1);
}

// Rebuilds the readings of all records unless none of the tables behind them has changed. It also
// brings the enablement list up to date, because the answers cached in the records are worked out
// from that list. On an error the memo is left empty.
bool fillDestinationMemo(sqlite3 *db, SessionState &s, QString &error)
{
    DestinationMemo &memo = s.destinations;
    if (s.tables.unchanged(db, memo.stamp, DestinationMemo::kTables))
        return true;
    // Dropping the records drops their cached answers too, as those may rest on old readings or
    // old enablements.
    memo = DestinationMemo{};
    const TableVersions::Stamp stamp = s.tables.stamp(db);
    // Ordering by record id gives the sorted vector that find() searches by halves; ordering by
    // item id within a record puts its latest reading last.
    static const std::string sql = std::string("SELECT I.ID_REGISTRO_ABATE, ") + kReadingColumns +
                                   " ORDER BY I.ID_REGISTRO_ABATE, I.ID_HISTORICO_ABERTURA_CAMARA_ITEM";
    Statement st(db, sql.c_str());
    bool usable = true;
    while (st.step() && usable) {
        // One id that is not an integer rules out the whole memo, since its integer keys could not
        // match such a row the way SQLite would.
        if (st.type(0) != SQLITE_INTEGER) {
            usable = false;
            continue;
        }
        const sqlite3_int64 id = st.integer(0);
        // Rows of one record are adjacent, so comparing with the last entry is enough to tell when
        // a new record starts.
        if (memo.records.empty() || memo.records.back().id != id)
            memo.records.push_back({id, {0, 0}, 0, {-1, -1, -1}});
        BandReading reading;
        const int half = readingOf(st, 1, reading);
        if (half >= 0)
            memo.records.back().setHalf(half, reading); // the latest reading wins
    }
    if (st.failed()) {
        error = st.error();
        memo = DestinationMemo{};
        return false;
    }
    if (!loadEnablements(db, s, error)) {
        memo = DestinationMemo{};
        return false;
    }
    // The stamp is stored even for an unusable memo, so the verdict holds until a table changes
    // and the scan is not repeated on each call.
    if (!usable)
        memo.records = {};
    memo.records.shrink_to_fit();
    memo.usable = usable;
    memo.stamp = stamp;
    return true;
}

// Band 0 passes only half A, band 1 only half B and band 2 both, in that order. A half that was
// never read is still passed, as an empty reading, so it takes part in the rule.
QByteArray destinationsOf(const std::vector<Enablement> &enablements, const std::array<BandReading, 2> &halves,
                          int band)
{
    std::vector<BandReading> readings;
    if (band != 1)
        readings.push_back(halves[0]);
    if (band != 0)
        readings.push_back(halves[1]);
    return joinSiglas(conformingEnablements(enablements, readings)).toUtf8();
}

// Returns the joined destination codes for a record and band. A NULL id gives NULL and an unknown
// band is an error. The memo path works out each answer once per record and band; the query path
// below works it out on every call.
void concatenaDestino(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    static const QString kName = QStringLiteral("VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO: ");
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The one-argument form asks about both halves, as a NULL band does.
    const auto band = argc > 1 ? bandIndex(argv[1]) : std::optional<int>(2);
    if (!band) {
        resultError(ctx, QStringLiteral("ORA-20001: banda inválida: %1").arg(textOf(argv[1])));
        return;
    }
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    SessionState &s = *SessionState::of(ctx);
    QString error;
    // The calling statement holds the read transaction, so the memo's check sees the file's
    // current data version.
    const auto key = recordKey(argv[0]);
    if (key && s.tables.settled()) {
        if (!fillDestinationMemo(db, s, error)) {
            resultError(ctx, kName + error);
            return;
        }
        DestinationMemo &memo = s.destinations;
        if (memo.usable) {
            DestinationMemo::Record *record = memo.find(*key);
            if (!record) {
                sqlite3_result_null(ctx); // no reading: conforms to nothing
                return;
            }
            // A reference into the record, so the index assigned below is remembered. If band AB
            // is asked first, answers[2] is filled and the slots for A and B stay at -1 until they
            // are asked for.
            std::int16_t &answer = record->answers[*band];
            if (answer < 0) {
                const QByteArray text =
                    destinationsOf(s.enablements, {record->half(0), record->half(1)}, *band);
                // Records share equal answers through the pool. When the text is new, known is the
                // end iterator, so the difference is the very index push_back will give it; it is
                // taken first because push_back may invalidate the iterator.
                const auto known = std::find(memo.texts.begin(), memo.texts.end(), text);
                answer = static_cast<std::int16_t>(known - memo.texts.begin());
                if (known == memo.texts.end())
                    memo.texts.push_back(text);
            }
            resultUtf8(ctx, memo.texts[static_cast<size_t>(answer)]);
            return;
        }
    }
    // The memo may not have been filled on this path, so the list has to be refreshed here.
    if (!loadEnablements(db, s, error)) {
        resultError(ctx, kName + error);
        return;
    }
    static const std::string one = std::string("SELECT ") + kReadingColumns +
                                   " WHERE I.ID_REGISTRO_ABATE = ?1 ORDER BY I.ID_HISTORICO_ABERTURA_CAMARA_ITEM";
    Statement st(db, one.c_str(), &s.statements);
    // Binds the caller's own value, not a converted key, so text and fractions are compared by
    // SQLite's rules.
    st.bind(1, argv[0]);
    // Both halves start without a reading. Rows come in item order and later ones overwrite
    // earlier ones, which gives the same latest-wins result as the memo.
    std::array<BandReading, 2> halves{};
    while (st.step()) {
        BandReading reading;
        const int half = readingOf(st, 0, reading);
        if (half >= 0)
            halves[static_cast<size_t>(half)] = reading;
    }
    if (st.failed()) {
        resultError(ctx, kName + st.error());
        return;
    }
    resultUtf8(ctx, destinationsOf(s.enablements, halves, *band));
}

// Keeps the value in each form it may be needed in: sameAs compares the form that fits the type,
// and the output uses the text. The type is read first because SQLite leaves a column's type
// undefined after a conversion.
AnomalyMemo::Code codeOf(const Statement &st, int col)
{
    AnomalyMemo::Code c;
    c.type = st.type(col);
    c.integer = st.integer(col);
    c.real = st.real(col);
    c.text = st.utf8(col);
    return c;
}

// Reads the distinct anomalies of all records into sorted entries that hold pool indexes instead
// of strings. It follows the same pattern as fillDestinationMemo: stamp before reading, empty on
// error, and the verdict kept for an unusable table.
bool fillAnomalyMemo(sqlite3 *db, SessionState &s, QString &error)
{
    AnomalyMemo &memo = s.anomalies;
    if (s.tables.unchanged(db, memo.stamp, AnomalyMemo::kTables))
        return true;
    memo = AnomalyMemo{};
    const TableVersions::Stamp stamp = s.tables.stamp(db);
    // Sorting by record, point and code, with the band left out, places the same code on halves A
    // and B side by side, which the duplicate check in concatenaAnomalias relies on.
    Statement st(db, "SELECT DISTINCT ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, CODIGO_ANOMALIA"
                     " FROM \"VELTO_PEC.HISTORICO_ANOMALIA\""
                     " ORDER BY ID_REGISTRO_ABATE, PONTO_CONTROLE, CODIGO_ANOMALIA");
    bool usable = true;
    // Returns the index of a text in the pool, adding it if absent. It searches linearly, so it
    // suits values that repeat a lot, as points and bands do.
    const auto pooled = [](std::vector<std::string> &pool, std::string text) {
        const auto it = std::find(pool.begin(), pool.end(), text);
        if (it != pool.end())
            return static_cast<std::uint32_t>(it - pool.begin());
        pool.push_back(std::move(text));
        return static_cast<std::uint32_t>(pool.size() - 1);
    };
    // The key includes the SQLite type, so the integer 5 and the text '5' remain two codes
    // although both print as 5.
    std::map<std::pair<int, std::string>, std::uint32_t> codeIndex;
    while (st.step() && usable) {
        if (st.type(0) != SQLITE_INTEGER) {
            usable = false;
            continue;
        }
        // The routine compares point and band with text: nothing else can ever be equal.
        if (st.type(1) != SQLITE_TEXT || st.type(2) != SQLITE_TEXT)
            continue;
        AnomalyMemo::Code code = codeOf(st, 3);
        std::string codeKey = code.text;
        if (code.type == SQLITE_FLOAT) // two reals may print alike
            codeKey.append(reinterpret_cast<const char *>(&code.real), sizeof code.real);
        // Offers the pool's current size as the index. With three codes held, a new one gets 3 and
        // is then pushed to position 3; a known one keeps its old index and nothing is pushed.
        const auto [slot, added] =
            codeIndex.try_emplace({code.type, std::move(codeKey)}, static_cast<std::uint32_t>(memo.codes.size()));
        if (added)
            memo.codes.push_back(std::move(code));
        memo.entries.push_back(
            {st.integer(0), pooled(memo.texts, st.utf8(1)), pooled(memo.texts, st.utf8(2)), slot->second});
    }
    if (st.failed()) {
        error = st.error();
        memo = AnomalyMemo{};
        return false;
    }
    // The reset has to come before the flag and the stamp are set, or it would wipe them as well.
    if (!usable)
        memo = AnomalyMemo{};
    memo.entries.shrink_to_fit();
    memo.usable = usable;
    memo.stamp = stamp;
    return true;
}

// Returns a record's anomaly codes at one control point, comma-separated and each once, for one
// half or both. The id, the point and the band come from arguments 0, 1 and 4; a NULL id or point
// gives NULL, as does finding no code.
void concatenaAnomalias(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    static const QString kName =
        QStringLiteral("VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL: ");
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto band = bandIndex(argv[4]);
    if (!band) {
        resultError(ctx, QStringLiteral("ORA-20001: banda inválida: %1").arg(textOf(argv[4])));
        return;
    }
    // Indexed by bandIndex's result; the texts are compared with the stored band and bound to the
    // query.
    static const char *const kBands[] = {"A", "B", "AB"};
    const std::string point = foldedText(argv[1]);
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    SessionState &s = *SessionState::of(ctx);
    QString error;
    QByteArray codes;
    const auto key = recordKey(argv[0]);
    if (key && s.tables.settled()) {
        if (!fillAnomalyMemo(db, s, error)) {
            resultError(ctx, kName + error);
            return;
        }
        const AnomalyMemo &memo = s.anomalies;
        if (memo.usable) {
            // Finds the first entry of the record; the loop then walks on while the id stays the
            // same.
            auto it = std::lower_bound(memo.entries.begin(), memo.entries.end(), *key,
                                       [](const AnomalyMemo::Entry &e, sqlite3_int64 id) { return e.id < id; });
            const AnomalyMemo::Code *last = nullptr;
            for (; it != memo.entries.end() && it->id == *key; ++it) {
                // For AB the stored band is not looked at, matching the ?3 = 'AB' branch of the
                // query below.
                if (memo.texts[it->point] != point || (*band != 2 && memo.texts[it->band] != kBands[*band]))
                    continue;
                const AnomalyMemo::Code &code = memo.codes[it->code];
                // Comparing with the last code written is enough because equal codes are adjacent
                // within a point. Code 7 on both halves and 9 on A give '7,9' for AB, '7,9' for A
                // and '7' for B.
                if (last && last->sameAs(code))
                    continue; // the same code on both halves
                if (!codes.isEmpty())
                    codes += ',';
                codes += QByteArray::fromStdString(code.text);
                last = &code;
            }
            resultUtf8(ctx, codes);
            return;
        }
    }
    // DISTINCT and ORDER BY do here what the sorted entries and the sameAs check do for the memo,
    // so a change to one path needs the same change in the other.
    Statement st(db,
                 "SELECT DISTINCT CODIGO_ANOMALIA FROM \"VELTO_PEC.HISTORICO_ANOMALIA\""
                 " WHERE ID_REGISTRO_ABATE = ?1 AND PONTO_CONTROLE = ?2 AND (?3 = 'AB' OR BANDA = ?3)"
                 " ORDER BY CODIGO_ANOMALIA",
                 &s.statements);
    st.bind(1, argv[0]);
    st.bind(2, QString::fromStdString(point));
    st.bind(3, QString::fromLatin1(kBands[*band]));
    while (st.step()) {
        if (!codes.isEmpty())
            codes += ',';
        codes += QByteArray::fromStdString(st.utf8(0));
    }
    if (st.failed()) {
        resultError(ctx, kName + st.error());
        return;
    }
    resultUtf8(ctx, codes);
}

// Runs a query that takes the lot as ?1 and returns the first column of its first row. A NULL lot
// or no row gives NULL; a failure becomes an error that starts with the routine's name. The
// statement is kept in the session's cache.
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

// Goes from the lot to its order and from there to the ENTIDADE row. The joins are inner, so a
// break anywhere in the chain gives NULL.
void nomePecuaristaLote(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    lotLookup(ctx, argv[0],
              "SELECT E.NOME FROM \"VELTO_PEC.LOTE_ABATE\" L"
              " JOIN \"VELTO_PEC.ORDEM_COMPRA_GADO\" O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
              " JOIN \"VELTO_VEN.ENTIDADE\" E ON E.ID_ENTIDADE = O.ID_ENTIDADE_PECUARISTA"
              " WHERE L.ID_LOTE_ABATE = ?1",
              "VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE");
}

// Takes the same route through the lot's order, but ends at the PROPRIEDADE_RURAL row the order
// names.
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

// CONCATENA_DESTINO is listed twice because SQLite registers a function per name and argument
// count; the shared callback tells the forms apart by argc. None is marked deterministic, since
// the answers change with the tables.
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
