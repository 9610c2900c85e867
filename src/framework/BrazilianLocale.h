#pragma once

#include <memory>

class QTranslator;

namespace r10::framework {

// The library speaks Portuguese (Brazil) whatever the machine's locale: Qt's own locale data
// names months and days in the calendar pop-up, and Qt's own texts (context menus, standard
// buttons) come from its Portuguese catalogue. Returns the catalogue installed in the
// application, to be removed with it; null when the catalogue is not on the machine, in which
// case only those few texts of Qt stay in English.
std::unique_ptr<QTranslator> installBrazilianLocale();

} // namespace r10::framework
