/*
 * Decides which enablements can take a whole group of readings, and writes their names as one
 * text. conformingEnablements keeps an enablement only if conformsTo accepts each reading, and
 * joinSiglas joins the survivors in their order.
 */
#include "DestinationRule.h"

namespace r10::hostdb {

namespace {
// pH is read with two decimals; the slack keeps 5.99 inside a 5.99 limit despite binary floats.
constexpr double kSlack = 1e-9;
} // namespace

bool conformsTo(const Enablement &enablement, const BandReading &reading)
{
    if (!reading.ph)
        return false;
    if (reading.disqualified && !enablement.acceptsDisqualified)
        return false;
    const auto &lo = reading.matured ? enablement.minPhMatured : enablement.minPh;
    const auto &hi = reading.matured ? enablement.limitPhMatured : enablement.limitPh;
    if (!lo && !hi)
        return false;
    // Both bounds are inclusive: a limit of 5.99 takes 5.99 and refuses 6.00.
    if (lo && *reading.ph < *lo - kSlack)
        return false;
    if (hi && *reading.ph > *hi + kSlack)
        return false;
    return true;
}

std::vector<const Enablement *> conformingEnablements(const std::vector<Enablement> &enablements,
                                                      const std::vector<BandReading> &readings)
{
    std::vector<const Enablement *> result;
    // Without this return, an empty group would rule nothing out and every enablement would
    // conform.
    if (readings.empty())
        return result;
    for (const Enablement &e : enablements) {
        bool all = true;
        for (const BandReading &r : readings)
            all = all && conformsTo(e, r);
        // The pointers lead into the caller's vector, which must outlive the result unchanged.
        if (all)
            result.push_back(&e);
    }
    return result;
}

QString joinSiglas(const std::vector<const Enablement *> &enablements)
{
    QStringList siglas;
    for (const Enablement *e : enablements)
        siglas << e->sigla;
    return siglas.join(QStringLiteral(", "));
}

} // namespace r10::hostdb
