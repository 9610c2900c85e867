// The report's PDFs for the archive: what each says about itself agrees with what its first page
// prints, in the archive form and the plain one, headless and printed from the window.

#include "ReportWindowFixture.h"
#include "reports/R10Controls.h"
#include "reports/R10RelatorioArquivo.h"
#include "reports/RMapaRegistroPHV6.h"
#include "tests/PdfProbe.h"

#include <QImage>
#include <QRegularExpression>
#include <QToolButton>

using namespace reportwin;
using r10::reportkit::PdfForm;

namespace {

// Ends in the slaughter day, so it fits only runs over 15/12/2026.
const QString kTitulo = QStringLiteral("R10 - Registro de pH em Meias Carcaças - 15/12/2026");

// The subject as the page header prints the line and the filters: each caption's value follows it.
QString assuntoDaPagina(const PageTexts &pagina)
{
    QStringList partes;
    for (const QString &rotulo :
         {QStringLiteral("Linha Produção:"), QStringLiteral("Habilitação:"), QStringLiteral("Lote:"),
          QStringLiteral("Câmara:"), QStringLiteral("Situação:")}) {
        // A missing caption gives -1, and i + 1 would then read the first text of the page.
        // Writing "(missing)" instead makes the comparison fail with the caption named.
        const qsizetype i = pagina.indexOf(rotulo);
        partes << rotulo + QLatin1Char(' ') + (i < 0 ? QStringLiteral("(missing)") : pagina.value(i + 1));
    }
    // The parts join into one line, such as "Habilitação: <Todas>; Lote: 2, 1; Câmara: 1;
    // Situação: Não Conforme" after the production line.
    return partes.join(QStringLiteral("; "));
}

// Rewrites the PDF date as ISO text for Qt to parse: D:20261216100000-03'00' has its zone from
// position 16 on, "-03'00'", and becomes 2026-12-16T10:00:00-03:00. Text of another shape ends as
// an invalid date, which the caller checks.
QDateTime dePdf(const QString &raw) // D:YYYYMMDDHHmmSS+HH'mm' or Z
{
    const QString zona = raw.mid(16);
    const QString iso =
        QStringLiteral("%1-%2-%3T%4:%5:%6%7")
            .arg(raw.mid(2, 4), raw.mid(6, 2), raw.mid(8, 2), raw.mid(10, 2), raw.mid(12, 2), raw.mid(14, 2),
                 zona == QLatin1String("Z") ? zona : zona.left(3) + QLatin1Char(':') + zona.mid(4, 2));
    return QDateTime::fromString(iso, Qt::ISODate);
}

// Renders page 1 at 50 dpi. With -singlefile the tool writes prefixo.png without a page number,
// the name read back here; if it wrote nothing the image is null.
QImage pagina1(const QString &pdf, const QString &prefixo)
{
    pdfprobe::run(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, prefixo});
    return QImage(prefixo + QStringLiteral(".png"));
}

// Checks one PDF of the run against its first page; returns the probe for more.
pdfprobe::Probe confere(const QString &pdf, const PageTexts &pagina, PdfForm forma)
{
    const pdfprobe::Probe p = pdfprobe::probe(pdf);
    EXPECT_EQ(p.infoErrors.toStdString(), "");
    EXPECT_EQ(p.info.value(QStringLiteral("Title")).toStdString(), kTitulo.toStdString()) << "accents intact";
    // The expected subject is built from the printed texts, not from the request, so the page and
    // the document information cannot drift apart unnoticed.
    EXPECT_EQ(p.info.value(QStringLiteral("Subject")).toStdString(), assuntoDaPagina(pagina).toStdString());
    EXPECT_EQ(p.info.value(QStringLiteral("Author")).toStdString(), corpus::kUser.toStdString());
    // The version is matched by its shape, three numbers with dots, so a new release does not
    // break the test.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^R10 - Registro de pH em Meias Carcaças \\d+\\.\\d+\\.\\d+$"))
            .match(p.info.value(QStringLiteral("Creator")))
            .hasMatch())
        << p.info.value(QStringLiteral("Creator")).toStdString();
    EXPECT_EQ(p.info.value(QStringLiteral("PDF version")), QStringLiteral("1.4"));
    const QDateTime criado = dePdf(p.info.value(QStringLiteral("CreationDate")));
    EXPECT_TRUE(criado.isValid()) << p.info.value(QStringLiteral("CreationDate")).toStdString();
    // The absolute value allows a difference in either direction, up to ten minutes.
    EXPECT_LT(std::abs(criado.secsTo(QDateTime::currentDateTime())), 600) << "written just now";
    EXPECT_FALSE(p.fonts.isEmpty());
    // Joining the names makes a failure list the fonts that are not embedded.
    EXPECT_EQ(p.fontsNotEmbedded.join(QLatin1Char(' ')).toStdString(), "");
    const bool arquivo = forma == PdfForm::ArchiveA1b;
    // Checked both ways: the archive form must carry the metadata stream and the plain form must
    // not.
    EXPECT_EQ(p.info.value(QStringLiteral("Metadata Stream")), arquivo ? "yes" : "no");
    if (arquivo) {
        // The archive form repeats title, subject, author and creation date in its XMP metadata,
        // and PDF/A-1 wants those to agree with the information dictionary, so the same expected
        // values are used again.
        EXPECT_EQ(p.xmp.error.toStdString(), "");
        EXPECT_EQ(p.xmp.properties.value(QStringLiteral("pdfaid:part")), QStringLiteral("1"));
        EXPECT_EQ(p.xmp.properties.value(QStringLiteral("pdfaid:conformance")), QStringLiteral("B"));
        EXPECT_EQ(p.xmp.properties.value(QStringLiteral("dc:title")).toStdString(), kTitulo.toStdString());
        EXPECT_EQ(p.xmp.properties.value(QStringLiteral("dc:description")).toStdString(),
                  assuntoDaPagina(pagina).toStdString());
        EXPECT_EQ(p.xmp.properties.value(QStringLiteral("dc:creator")).toStdString(),
                  corpus::kUser.toStdString());
        // QDateTime compares moments, so the two texts may write the zone differently and still be
        // equal.
        EXPECT_EQ(
            QDateTime::fromString(p.xmp.properties.value(QStringLiteral("xmp:CreateDate")), Qt::ISODate),
            criado)
            << "the same moment in both";
    }
    return p;
}

struct PdfCase
{
    // In situacao, 2 selects everything ("Todas") and 1 the non-conforming ("Não Conforme");
    // assuntoContem is a piece of the subject, not the whole.
    const char *porque;
    int situacao;
    QStringList habilitacoes, lotes, camaras;
    PdfForm forma;
    const char *assuntoContem; // the filters as the subject shows them
};

// Each case writes a PDF and a JSON dump in one run and checks the first against the second's
// first page. The two whole-day cases differ in form alone, so their text and picture are kept and
// compared at the end.
TEST_F(ReportWindowTest, HeadlessPdfsSayWhatTheyHoldAsTheirFirstPagePrintsIt)
{
    if (!pdfprobe::toolsPresent())
        GTEST_SKIP() << "poppler-utils is not installed";
    const std::vector<PdfCase> casos = {
        {"the whole day, archive form",
         2,
         {},
         {},
         {},
         PdfForm::ArchiveA1b,
         "Habilitação: <Todas>; Lote: <Todas>; Câmara: <Todas>; Situação: Todas"},
        {"the whole day, plain PDF 1.4", 2, {}, {}, {}, PdfForm::Plain14, "Situação: Todas"},
        {"lots, a chamber and the non-conforming",
         1,
         {},
         {"2", "1"},
         {"1"},
         PdfForm::ArchiveA1b,
         "Lote: 2, 1; Câmara: 1; Situação: Não Conforme"},
        {"an enablement", 2, {"UE"}, {}, {}, PdfForm::ArchiveA1b, "Habilitação: UE; Lote: <Todas>"},
    };
    QTemporaryDir dir;
    // Indexed by the number of the PdfForm, so this relies on the two forms being numbered 0 and
    // 1.
    QString textos[2];
    QImage imagens[2];
    for (const PdfCase &c : casos) {
        SCOPED_TRACE(c.porque);
        r10::reports::PedidoRelatorio pedido;
        pedido.dataAbate = corpus::kDia;
        pedido.situacao = c.situacao;
        pedido.habilitacoes = c.habilitacoes;
        pedido.lotes = c.lotes;
        pedido.camaras = c.camaras;
        pedido.formaPdf = c.forma;
        // Every case overwrites the same r.pdf, so whatever is compared after the loop must be
        // taken out of it before the next case runs.
        pedido.arquivoPdf = dir.filePath(QStringLiteral("r.pdf"));
        pedido.arquivoDump = dir.filePath(QStringLiteral("r.json"));
        const r10::reports::ResultadoRelatorio r = r10::reports::GeraRelatorioArquivo(pedido, &conexao());
        ASSERT_FALSE(r.semDados);
        QFile dump(pedido.arquivoDump);
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        const std::vector<PageTexts> paginas = pagesOf(dump.readAll());
        ASSERT_FALSE(paginas.empty());
        const pdfprobe::Probe p = confere(pedido.arquivoPdf, paginas.front(), c.forma);
        EXPECT_TRUE(p.info.value(QStringLiteral("Subject")).contains(QString::fromUtf8(c.assuntoContem)))
            << p.info.value(QStringLiteral("Subject")).toStdString();
        EXPECT_EQ(p.info.value(QStringLiteral("Pages")).toInt(), r.paginas);
        // Picks the two whole-day cases: the lots case drops out by its situacao of 1, the UE case
        // by its enablement.
        if (c.situacao == 2 && c.lotes.isEmpty() && c.habilitacoes.isEmpty()) {
            textos[int(c.forma)] = pdfprobe::textOf(pedido.arquivoPdf);
            imagens[int(c.forma)] =
                pagina1(pedido.arquivoPdf, dir.filePath(QStringLiteral("p%1").arg(int(c.forma))));
        }
    }
    // Two failed extractions would be equal as empty texts, so one side is first checked for real
    // content. The null check on the image below does the same for the pictures.
    EXPECT_TRUE(textos[0].contains(QStringLiteral("Registro de pH em Meias Carcaças")));
    EXPECT_EQ(textos[0].toStdString(), textos[1].toStdString()) << "the archive form prints the same text";
    ASSERT_FALSE(imagens[0].isNull());
    EXPECT_EQ(imagens[0], imagens[1]) << "and the same first page";
}

TEST_F(ReportWindowTest, APdfPrintedFromTheWindowCarriesTheSameDocumentInformation)
{
    if (!pdfprobe::toolsPresent())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    // The arguments are situacao, chambers and lots in that order, which is why the subject below
    // reads "Lote: 2; Câmara: 1".
    filtra(1, QStringLiteral("1"), QStringLiteral("2"));
    janela->OpcoesImpressao.outputFile = dir.filePath(QStringLiteral("impresso.pdf"));
    janela->B_Imprime->click();
    ASSERT_TRUE(QFile::exists(janela->OpcoesImpressao.outputFile));
    // Printing from the window leaves no dump, so the page texts come from generating the report
    // once more under the same filters.
    const std::vector<PageTexts> paginas = gera();
    ASSERT_FALSE(paginas.empty());
    const pdfprobe::Probe p =
        confere(janela->OpcoesImpressao.outputFile, paginas.front(), PdfForm::ArchiveA1b);
    EXPECT_TRUE(p.info.value(QStringLiteral("Subject"))
                    .contains(QStringLiteral("Lote: 2; Câmara: 1; Situação: Não Conforme")))
        << p.info.value(QStringLiteral("Subject")).toStdString();
}

// Written out in full, lots 1 to 400 take 1092 digits and 399 separators of two characters, 1890
// in all, far beyond the 300 allowed for the list.
TEST_F(ReportWindowTest, ALongFilterListIsCutInTheSubjectAtAValue)
{
    if (!pdfprobe::toolsPresent())
        GTEST_SKIP() << "poppler-utils is not installed";
    QStringList lotes;
    for (int lote = 1; lote <= 400; ++lote)
        lotes << QString::number(lote);
    QTemporaryDir dir;
    r10::reports::PedidoRelatorio pedido;
    pedido.dataAbate = corpus::kDia;
    pedido.lotes = lotes;
    pedido.arquivoPdf = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_FALSE(r10::reports::GeraRelatorioArquivo(pedido, &conexao()).semDados);
    const QString assunto = pdfprobe::probe(pedido.arquivoPdf).info.value(QStringLiteral("Subject"));
    // The group takes the values before ", …". Requiring "; Câmara: <Todas>" behind it shows that
    // the cut shortens this list and not the filters that follow.
    const QRegularExpressionMatch lista =
        QRegularExpression(QStringLiteral("Lote: ([0-9, ]+), …; Câmara: <Todas>")).match(assunto);
    ASSERT_TRUE(lista.hasMatch()) << assunto.toStdString();
    const QStringList vistos = lista.captured(1).split(QStringLiteral(", "));
    // Compares with the same number of lots from the start. A cut inside a value would show: "10"
    // shortened to "1" would stand in tenth place, where "10" is expected.
    EXPECT_EQ(vistos.join(QLatin1Char(' ')).toStdString(),
              lotes.mid(0, vistos.size()).join(QLatin1Char(' ')).toStdString())
        << "whole values from the first, none cut in two";
    EXPECT_GT(vistos.size(), 20);
    EXPECT_LE(lista.captured(1).size(), 300);
}

} // namespace
