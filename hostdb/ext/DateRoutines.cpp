#include "SessionState.h"
#include "common/HostDate.h"

// The host measures spans in days, as Oracle's date arithmetic does; HORAS turns days into hours.
namespace r10::hostdb::ext {

namespace {

void horas(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto days = numberOf(argv[0]);
    if (!days) {
        resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        return;
    }
    sqlite3_result_double(ctx, *days * 24.0);
}

// d1 - d2, in days (a fraction for the time of day); the master report passes the opening
// first and the closing second, so a normal cycle is positive.
void diferencaDataHora(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto d1 = parseHostDate(textOf(argv[0]));
    const auto d2 = parseHostDate(textOf(argv[1]));
    if (!d1 || !d2) {
        resultError(ctx, QStringLiteral("ORA-01861: literal does not match format string"));
        return;
    }
    sqlite3_result_double(ctx, static_cast<double>(*d1 - *d2) / static_cast<double>(kSecondsPerDay));
}

} // namespace

std::vector<Routine> dateRoutines()
{
    return {
        {"VELTO.HORAS", 1, true, horas},
        {"VELTO.DIFERENCA_DATA_HORA", 2, true, diferencaDataHora},
    };
}

} // namespace r10::hostdb::ext
