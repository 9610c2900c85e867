#pragma once

#include <QDateTime>
#include <QString>

namespace r10::reportkit {

enum class PdfForm
{
    ArchiveA1b, // PDF/A-1b: fonts embedded, XMP metadata with the PDF/A identification, sRGB output intent
    Plain14     // a plain PDF 1.4, for a reader that wants nothing more
};

// What a written PDF says about itself, in its information dictionary and, in the archive form,
// its XMP metadata; a printer's job takes the title. Empty texts are left out.
struct PdfDocumentInfo
{
    QString title;
    QString subject;
    QString author;
    QString creator;
    QDateTime created; // invalid: the moment the file is written, by the report's clock
    PdfForm form = PdfForm::ArchiveA1b;
};

} // namespace r10::reportkit
