#pragma once

#include "reportkit/PdfInfo.h"

namespace r10::reports {

class R10Execucao;

// What the run's PDFs say about themselves: the report's name and slaughter date, the line and
// the filters as the page header prints them, the user, the product. The form is left as it is.
reportkit::PdfDocumentInfo DocumentoPdf(const R10Execucao &execucao);

} // namespace r10::reports
