// What a written PDF says about itself, read back by poppler's tools: the information dictionary,
// the XMP packet of the archive form and their agreement, the fonts, and nothing visible changed.

#include "ReportFixtures.h"
#include "errors/Errors.h"
#include "reportkit/PdfMetadata.h"
#include "tests/PdfProbe.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace r10::reportkit;
using namespace r10::reportkit::testing;

namespace {

// The three roads a report can take to a PDF file. Each case of the table below picks one, and the
// same metadata is expected whichever was taken.
enum class Entry
{
    WriteFile,   // WritePdf(file name)
    WriteDevice, // WritePdf(open device)
    PrintToFile  // Print with an output file, as the print dialog does
};

// ASSERT_TRUE leaves the function with a bare return, so this one has to stay void.
void writeWith(TppReport &report, Entry entry, const QString &pdf)
{
    switch (entry) {
    case Entry::WriteFile:
        report.WritePdf(pdf);
        return;
    case Entry::WriteDevice: {
        // The destructor closes the QFile at the return, so its buffered bytes are on disk before
        // the caller probes the file.
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        report.WritePdf(file);
        return;
    }
    case Entry::PrintToFile: {
        PrintOptions options;
        options.outputFile = pdf;
        report.Print(options);
        return;
    }
    }
}

// Thirty rows of 5 mm take 150 mm, more than one small page holds, hence the two pages that the
// metadata test expects. The last row reads "Meia carcaça 30", which the page text test looks for,
// so a change of the row count touches both tests.
void fillReport(TppReport &report)
{
    smallPage(report);
    report.DataPipeline = numberedRows(30, QStringLiteral("Meia carcaça "));
    report.DetailBand().Height = mm(5);
    addField(report.DetailBand(), QStringLiteral("NAME"));
}

// A zone given as an offset in seconds, -10800, keeps the expected -03'00' and -03:00 free of
// summer time and of the machine's own zone. The 250 ms must vanish: both written forms end at
// second 05.
const QDateTime kBrasilia(QDate(2026, 12, 15), QTime(18, 30, 5, 250), QTimeZone(-3 * 3600));

// One row of the table: what to write, by which road, and what the tools must report. The rows are
// filled by position, so moving a field here means moving it in every row.
struct MetadataCase
{
    const char *why;
    Entry entry;
    PdfDocumentInfo info;
    std::function<QDateTime()> clock; // the report's clock, when the info has no moment
    // What pdfinfo shows; "" for an entry that is not there.
    const char *title, *subject, *author, *creator;
    const char *creationDate; // raw, D:...
    // Kept apart from creationDate because XMP writes dates in the ISO 8601 form. It is empty for
    // the plain form, where the comparison is not reached.
    const char *xmpCreateDate;
};

// Fills PdfDocumentInfo by position, so the order here must follow that of its fields. Passing an
// invalid QDateTime() as created leaves the moment to the report's clock.
PdfDocumentInfo infoOf(const char *title, const char *subject, const char *author, const char *creator,
                       QDateTime created = kBrasilia, PdfForm form = PdfForm::ArchiveA1b)
{
    return {QString::fromUtf8(title),
            QString::fromUtf8(subject),
            QString::fromUtf8(author),
            QString::fromUtf8(creator),
            created,
            form};
}

TEST(PdfMetadata, InfoDictionaryAndXmpSayTheSameInEveryForm)
{
    // Without poppler there is nothing to read the file back with. GTEST_SKIP returns from the
    // test and reports it as skipped, not as failed.
    if (!pdfprobe::toolsPresent())
        GTEST_SKIP() << "pdfinfo, pdffonts or pdftotext (poppler-utils) is not installed";
    const char *titulo = "R10 - Registro de pH em Meias Carcaças - 15/12/2026";
    const char *assunto = "Linha Produção: Abate Bovinos; Lote: 1, 2; Situação: Não Conforme";
    // Two rows need a closer look. In the markup row the tab and the control character 01 each
    // come out as one blank, while <, & and the quotes survive, so the XMP has to escape them and
    // still read back as the same text. In the last row created is invalid, and the clock's UTC
    // time gets the suffix Z instead of an offset.
    const std::vector<MetadataCase> cases = {
        {"archive form, accents kept, a zone three hours west",
         Entry::WriteFile,
         infoOf(titulo, assunto, "JOÃO", "Programa 1.2.3"),
         {},
         titulo,
         assunto,
         "JOÃO",
         "Programa 1.2.3",
         "D:20261215183005-03'00'",
         "2026-12-15T18:30:05-03:00"},
        {"plain form: the same dictionary, no XMP",
         Entry::WriteFile,
         infoOf(titulo, assunto, "JOÃO", "Programa 1.2.3", kBrasilia, PdfForm::Plain14),
         {},
         titulo,
         assunto,
         "JOÃO",
         "Programa 1.2.3",
         "D:20261215183005-03'00'",
         ""},
        {"into an open device",
         Entry::WriteDevice,
         infoOf(titulo, assunto, "JOÃO", "P"),
         {},
         titulo,
         assunto,
         "JOÃO",
         "P",
         "D:20261215183005-03'00'",
         "2026-12-15T18:30:05-03:00"},
        {"printed to a file",
         Entry::PrintToFile,
         infoOf(titulo, assunto, "JOÃO", "P"),
         {},
         titulo,
         assunto,
         "JOÃO",
         "P",
         "D:20261215183005-03'00'",
         "2026-12-15T18:30:05-03:00"},
        {"markup and control characters: the same cleaned text in both",
         Entry::WriteFile,
         infoOf("a < b & \"c\"\tfim", "x\x01y", "<eu>", "R&D"),
         {},
         "a < b & \"c\" fim",
         "x y",
         "<eu>",
         "R&D",
         "D:20261215183005-03'00'",
         "2026-12-15T18:30:05-03:00"},
        {"no author, no subject: left out of both",
         Entry::WriteFile,
         infoOf(titulo, "", "", "P"),
         {},
         titulo,
         "",
         "",
         "P",
         "D:20261215183005-03'00'",
         "2026-12-15T18:30:05-03:00"},
        {"no moment given: the report's clock, in UTC", Entry::PrintToFile,
         infoOf(titulo, assunto, "JOÃO", "P", QDateTime()),
         [] { return QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5), QTimeZone::utc()); }, titulo, assunto,
         "JOÃO", "P", "D:20270102030405Z", "2027-01-02T03:04:05Z"},
    };
    QTemporaryDir dir;
    for (const MetadataCase &c : cases) {
        SCOPED_TRACE(c.why);
        TppReport report;
        fillReport(report);
        report.PdfInfo = c.info;
        report.Clock = c.clock;
        const QString pdf = dir.filePath(QStringLiteral("m.pdf"));
        writeWith(report, c.entry, pdf);
        const pdfprobe::Probe p = pdfprobe::probe(pdf);

        // Compared with an empty string, not just tested for emptiness, so that a failure prints
        // what poppler complained of.
        EXPECT_EQ(p.infoErrors.toStdString(), "")
            << "poppler reads the file, its update included, without a fault";
        // These hold for the plain form as well. A key that pdfinfo did not print gives an empty
        // value, which is what "" in the table asks for.
        const std::pair<const char *, const char *> entries[] = {{"Title", c.title},
                                                                 {"Subject", c.subject},
                                                                 {"Author", c.author},
                                                                 {"Creator", c.creator},
                                                                 {"CreationDate", c.creationDate},
                                                                 {"PDF version", "1.4"},
                                                                 {"Encrypted", "no"},
                                                                 {"Pages", "2"}};
        for (const auto &[key, value] : entries)
            EXPECT_EQ(p.info.value(QString::fromLatin1(key)).toStdString(), value) << key;
        // The list of fonts that are not embedded is also empty when no font was found at all, so
        // the fonts themselves are checked first.
        EXPECT_FALSE(p.fonts.isEmpty());
        EXPECT_EQ(p.fontsNotEmbedded.join(QLatin1Char(' ')).toStdString(), "");

        const bool archive = c.info.form == PdfForm::ArchiveA1b;
        EXPECT_EQ(p.info.value(QStringLiteral("Metadata Stream")), archive ? "yes" : "no");
        // Searched in the raw bytes of the file, so the names must stand there uncompressed. The
        // plain form must not contain them.
        EXPECT_EQ(p.bytes.contains("/S/GTS_PDFA1"), archive) << "the PDF/A output intent";
        EXPECT_EQ(p.bytes.contains("/DestOutputProfile"), archive) << "its ICC profile";
        if (!archive)
            continue;
        EXPECT_EQ(p.xmp.error.toStdString(), "");
        EXPECT_TRUE(
            p.xmpPacket.startsWith("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"));
        EXPECT_TRUE(p.xmpPacket.trimmed().endsWith("<?xpacket end=\"w\"?>"));
        EXPECT_TRUE(p.bytes.contains("/ID [")) << "PDF/A wants the file identifier";
        // The expected values are what pdfinfo read from this very file, so the two places are
        // compared with each other. The creation date is the exception: D:20261215183005-03'00'
        // and 2026-12-15T18:30:05-03:00 are one moment in two notations, so its XMP form comes
        // from the table.
        const std::pair<const char *, QString> agree[] = {
            {"dc:title", p.info.value(QStringLiteral("Title"))},
            {"dc:description", p.info.value(QStringLiteral("Subject"))},
            {"dc:creator", p.info.value(QStringLiteral("Author"))},
            {"xmp:CreatorTool", p.info.value(QStringLiteral("Creator"))},
            {"pdf:Producer", p.info.value(QStringLiteral("Producer"))},
            {"xmp:CreateDate", QString::fromUtf8(c.xmpCreateDate)},
            {"pdfaid:part", QStringLiteral("1")},
            {"pdfaid:conformance", QStringLiteral("B")}};
        for (const auto &[property, value] : agree)
            EXPECT_EQ(p.xmp.properties.value(QString::fromLatin1(property)).toStdString(),
                      value.toStdString())
                << property;
        // Two missing producers would agree with each other above, so one must be there.
        EXPECT_FALSE(p.info.value(QStringLiteral("Producer")).isEmpty());
    }
}

TEST(PdfMetadata, TheArchiveFormChangesNothingOnThePage)
{
    if (!pdfprobe::toolsPresent())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    // Indexed by the number of the form, which holds as long as the two PdfForm values are 0 and
    // 1.
    QString texts[2];
    for (const PdfForm form : {PdfForm::ArchiveA1b, PdfForm::Plain14}) {
        TppReport report;
        fillReport(report);
        report.PdfInfo.form = form;
        const QString pdf = dir.filePath(QStringLiteral("f%1.pdf").arg(int(form)));
        report.WritePdf(pdf);
        texts[int(form)] = pdfprobe::textOf(pdf);
    }
    // Guards the comparison after it, since two empty texts would be equal too. Row 30 is the
    // last, so finding it shows that the text runs to the end.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Meia carcaça 30")));
    EXPECT_EQ(texts[0].toStdString(), texts[1].toStdString());
}

// The update needs a tail that ends in a complete trailer with an /Info entry. In each of these
// cases appendInfoUpdate must throw before it writes a byte, which the comparison of target with
// the input shows.
TEST(PdfMetadata, AFileThatDoesNotEndInATrailerIsRefused)
{
    const QByteArray endings[] = {
        "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n",                            // cut before the trailer
        "trailer\n<<\n/Size 3\n/Root 2 0 R\n>>\nstartxref\n9\n%%EOF\n", // no /Info
        "trailer\n<<\n/Size 3\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n9\n%%EOF\nmore", // data after the end
    };
    for (const QByteArray &ending : endings) {
        SCOPED_TRACE(ending.toStdString());
        QByteArray target;
        QBuffer out(&target);
        out.open(QIODevice::WriteOnly);
        PdfTailTap tap(out);
        tap.write(ending);
        EXPECT_THROW(appendInfoUpdate(out, tap, "<<>>"), r10::IOError);
        EXPECT_EQ(target, ending) << "nothing appended";
    }
}

// A PDF is updated by appending a new version of the object, a cross-reference section for it and
// a new trailer. The object number 1 comes from /Info 1 0 R and is used again, so /Size stays 7.
// /Root and /ID are carried over, and /Prev 9 repeats the old startxref, through which a reader
// finds the remaining objects.
TEST(PdfMetadata, TheUpdateNamesTheObjectItReplacesAndTheSectionBefore)
{
    const QByteArray qtEnd = "%PDF-1.4\nxref\n0 3\n0000000000 65535 f \ntrailer\n<<\n/Size 7\n/Info 1 0 R\n"
                             "/Root 4 0 R\n/ID [ <0A1b> <0A1b> ]\n>>\nstartxref\n9\n%%EOF\n";
    QByteArray target;
    QBuffer out(&target);
    out.open(QIODevice::WriteOnly);
    PdfTailTap tap(out);
    tap.write(qtEnd);
    appendInfoUpdate(out, tap, "<< /Title <FEFF0041> >>");
    const QByteArray object = "1 0 obj\n<< /Title <FEFF0041> >>\nendobj\n";
    // The new object starts where the old file ended, here at byte 124, written as 0000000124
    // because cross-reference offsets have ten digits. The object is 39 bytes long, so the new
    // section begins at 163, the number after startxref.
    const qsizetype objectAt = qtEnd.size();
    const QByteArray expected = qtEnd + object + "xref\n1 1\n" +
                                QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n" +
                                "trailer\n<<\n/Size 7\n/Info 1 0 R\n/Root 4 0 R\n/ID [ <0A1b> <0A1b> ]\n"
                                "/Prev 9\n>>\nstartxref\n" +
                                QByteArray::number(objectAt + object.size()) + "\n%%EOF\n";
    EXPECT_EQ(target, expected);
}

} // namespace
