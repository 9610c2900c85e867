#pragma once

#include "sqladapter/OracleDialect.h"

namespace r10::data::oracle {

// Every refusal carries the construct and where it starts, so a failing statement can be
// found in its source without guessing.
[[noreturn]] inline void refuse(const QString &construct, int offset)
{
    throw UnsupportedStatement(QStringLiteral("Embedded engine cannot run this statement: %1 at offset %2")
                                   .arg(construct)
                                   .arg(offset));
}

} // namespace r10::data::oracle
