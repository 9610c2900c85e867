#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace r10::hostdb {

// An enablement (a market a carcass may be sent to) with the pH it accepts in each
// maturation state. A missing bound leaves that side open; both bounds missing means the
// enablement takes no carcass in that state (the EU, Hilton and USA take matured ones only).
struct Enablement
{
    qint64 id = 0;
    QString sigla;
    std::optional<double> minPh, limitPh, minPhMatured, limitPhMatured;
    bool acceptsDisqualified = false; // the home market takes carcasses with a disqualifying anomaly
};

// What one half carcass brings to the decision.
struct BandReading
{
    std::optional<double> ph; // none: not measured, so it conforms to nothing
    bool matured = false;
    bool disqualified = false; // carries an anomaly code that has a disqualification reason
};

bool conformsTo(const Enablement &enablement, const BandReading &reading);

// The enablements, in the order given (priority), that every reading conforms to.
std::vector<const Enablement *> conformingEnablements(const std::vector<Enablement> &enablements,
                                                      const std::vector<BandReading> &readings);

// "UE, HIL, CHN, LG, MI"; empty when nothing conforms.
QString joinSiglas(const std::vector<const Enablement *> &enablements);

} // namespace r10::hostdb
