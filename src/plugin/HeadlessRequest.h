#pragma once

#include "reports/R10RelatorioArquivo.h"

#include <QString>

namespace r10::plugin {

// The headless request's NAME=VALUE lines (see RunHeadlessReport) as the report's filter
// values and outputs; throws r10::Error naming the first line that cannot be used.
reports::PedidoRelatorio requestFrom(const QString &text);

} // namespace r10::plugin
