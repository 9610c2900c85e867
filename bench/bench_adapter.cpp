// Translation cost of the product's largest statements, uncached and cached.
// Target: under 1 ms per uncached translation of the largest statement.

#include "sqladapter/OracleDialect.h"
#include "sqladapter/TranslationCache.h"
#include "tests/sqladapter/test_oracle_product_sql.h"

#include <chrono>
#include <cstdio>

namespace sql = r10::data::oracle::testsql;
using r10::data::oracle::translate;
using r10::data::oracle::translateUncached;

namespace {

// Returns the mean, not the best, so one slow call raises the figure: 500 calls taking 250,000 us
// in all give 500.0. The repetitions must be above zero, as they are the divisor.
template <typename Fn> double microsecondsPerCall(int repetitions, Fn &&fn)
{
    // A monotonic clock, so a change of the system time during the loop cannot distort the figure.
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < repetitions; ++k)
        fn();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / repetitions;
}

} // namespace

int main()
{
    struct Named
    {
        const char *name;
        const char *text;
    };
    const Named statements[] = {{"master", sql::kMaster},
                                {"items", sql::kItems},
                                {"totals", sql::kTotals},
                                {"legend", sql::kLegenda},
                                {"lot picker", sql::kLotePicker}};
    const int repetitions = 500;
    std::printf("%-12s %8s %14s %14s\n", "statement", "chars", "uncached (us)", "cached (us)");
    for (const Named &s : statements) {
        // Converted once, outside both timed loops, so neither figure includes the UTF-8 decoding.
        const QString text = QString::fromUtf8(s.text);
        translateUncached(text); // warm-up
        const double uncached = microsecondsPerCall(repetitions, [&] { translateUncached(text); });
        // Untimed first call, so that the loop below measures repeated lookups and not the initial
        // translation.
        translate(text);
        const double cached = microsecondsPerCall(repetitions, [&] { translate(text); });
        // Only the uncached mean is held to the target, 1000 us being 1 ms; a miss adds a note to
        // the row and leaves the exit code 0.
        std::printf("%-12s %8lld %14.1f %14.2f%s\n", s.name, static_cast<long long>(text.size()), uncached,
                    cached, uncached < 1000.0 ? "" : "  (over the 1 ms target)");
    }
    return 0;
}
