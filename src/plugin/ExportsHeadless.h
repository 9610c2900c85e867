#pragma once

#include "plugin/Exports.h"

extern "C" {

// The pH record report written to files without a window. request: UTF-8 lines NAME=VALUE
// (DATA=dd/mm/yyyy, LINHA, SITUACAO, HABILITACAO=A,B, LOTE=1,2, CAMARA=3,4, ASSINATURA, PDF,
// PDF_VERSION=A-1b|1.4, DUMP, PNG, CSV). Returns 0 when written, 3 when the date has no opening, 1 on any
// error; message (may be null) receives in UTF-8 the page count when written (then, when a CSV was asked, a
// line break and its row count), else the no-data or error text, cut to messageSize including its NUL.
// Catches everything: nothing leaves it as an exception.
R10PH_EXPORT int Ex_Gera_RMapaRegistroPHV6(const char *request, char *message, std::uint32_t messageSize);

} // extern "C"
