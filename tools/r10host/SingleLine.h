#pragma once

#include <QString>

namespace r10::host {

// Values go into line-based texts (the connection text, the headless request): a line break
// would start a line of its own, and no name, date, code or file name needs any control
// character. Empty when the value has none, else which one it holds ("U+000D").
QString controlCharacterIn(const QString &value);

} // namespace r10::host
