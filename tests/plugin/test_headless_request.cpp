// The headless request's PDF form: the archive form unless a caller asks for the plain one, and
// a value that names neither refused before anything runs.

#include "errors/Errors.h"
#include "plugin/HeadlessRequest.h"

#include <gtest/gtest.h>

namespace {

struct FormCase
{
    const char *request;
    bool accepted;
    r10::reportkit::PdfForm form;
    const char *message; // part of the refusal
};

TEST(HeadlessRequest, ThePdfFormIsTheArchiveOneUnlessThePlainOneIsAsked)
{
    using r10::reportkit::PdfForm;
    const FormCase cases[] = {
        {"DATA=15/12/2026\nPDF=r.pdf", true, PdfForm::ArchiveA1b, ""},
        {"DATA=15/12/2026\nPDF=r.pdf\nPDF_VERSION=A-1b", true, PdfForm::ArchiveA1b, ""},
        {"DATA=15/12/2026\nPDF=r.pdf\nPDF_VERSION=a-1B", true, PdfForm::ArchiveA1b, ""},
        {"DATA=15/12/2026\nPDF=r.pdf\nPDF_VERSION= 1.4 ", true, PdfForm::Plain14, ""},
        {"DATA=15/12/2026\nPDF=r.pdf\nPDF_VERSION=1.7", false, PdfForm::ArchiveA1b, "PDF_VERSION: '1.7'"},
        {"DATA=15/12/2026\nPDF=r.pdf\nPDF_VERSION=A-2b", false, PdfForm::ArchiveA1b,
         "(A-1b, o padrão, ou 1.4)"},
        {"DATA=15/12/2026\nCSV=r.csv\nPDF_VERSION=1.4", false, PdfForm::ArchiveA1b, "PDF_VERSION sem PDF"},
    };
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.request);
        try {
            const r10::reports::PedidoRelatorio pedido =
                r10::plugin::requestFrom(QString::fromUtf8(c.request));
            EXPECT_TRUE(c.accepted);
            EXPECT_EQ(pedido.formaPdf, c.form);
        } catch (const r10::Error &e) {
            EXPECT_FALSE(c.accepted);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

} // namespace
