#pragma once

#include "framework/PreviewFindRow.h"

namespace r10::reports {

// Where a found text stands in the pH record, read from the printed page as the auditor reads
// it: page, the chamber whose section holds the row, and the row's lot, sequence and band.
struct OcorrenciaImpressa
{
    int pagina = 0;
    QString camara;
    QString lote;
    QString sequencia;
    QString banda;
};

OcorrenciaImpressa LeOcorrencia(const reportkit::Document &paginas, const reportkit::TextMatch &ocorrencia);

// The occurrence list's columns for this report: page, chamber, lot, sequence, band and the
// text found.
framework::OccurrenceColumns ColunasDasOcorrencias();

} // namespace r10::reports
