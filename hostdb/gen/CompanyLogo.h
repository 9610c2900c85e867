#pragma once

#include <QByteArray>

namespace r10::hostdb {

// The demo company's logo as the host stores it: a Windows bitmap file, byte for byte.
QByteArray demoCompanyLogoBmp();

} // namespace r10::hostdb
