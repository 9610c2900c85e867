// The preview's occurrence list on the plant's day: every line names the page, chamber, lot,
// sequence and band of the row the text prints in, as the day's readings say they are.

#include "ReportWindowFixture.h"
#include "reportkit/TextSearch.h"
#include "reports/R10Controls.h"
#include "reports/R10Ocorrencias.h"
#include "reports/R10Planilha.h"
#include "reports/RMapaRegistroPHV6.h"

#include <QDateEdit>
#include <QPlainTextEdit>

using namespace reportwin;
using r10::reportkit::TextMatch;
using r10::reportkit::TextSearchIndex;
using r10::reports::LeOcorrencia;

namespace {

class FindOccurrences : public ReportWindowTest
{
};

TEST_F(FindOccurrences, EachSisbovIsListedWithTheChamberLotSequenceAndBandOfItsRow)
{
    filtra(2);
    ASSERT_TRUE(janela->PreparaRelatorio());
    const r10::reports::PlanilhaMeiasCarcacas planilha = r10::reports::MontaPlanilha(janela->Execucao());
    const std::vector<PageTexts> dump = gera();
    const r10::reportkit::Document &doc = janela->ppRelatorio()->Pages();
    // The loop below indexes the dump with page numbers taken from the document, so both must hold
    // the same number of pages.
    ASSERT_EQ(dump.size(), doc.pages.size());
    const qsizetype camara = planilha.cabecalho.indexOf(QStringLiteral("Câmara"));
    const qsizetype lote = planilha.cabecalho.indexOf(QStringLiteral("Lote"));
    const qsizetype sequencia = planilha.cabecalho.indexOf(QStringLiteral("Sequência"));
    const qsizetype banda = planilha.cabecalho.indexOf(QStringLiteral("Banda"));
    const qsizetype sisbov = planilha.cabecalho.indexOf(QStringLiteral("SISBOV"));
    // indexOf gives -1 for a caption that is absent, so one check on the smallest index covers all
    // five columns before they are used with at().
    ASSERT_GE(std::min({camara, lote, sequencia, banda, sisbov}), 0);

    const TextSearchIndex index(doc);
    int checked = 0;
    QSet<QString> camaras;
    for (const QStringList &leitura : planilha.linhas) {
        const QString numero = leitura.at(sisbov);
        // A reading without a SISBOV number has no text to search for, so it is left out of the
        // checked count as well.
        if (numero.trimmed().isEmpty())
            continue;
        SCOPED_TRACE(numero.toStdString());
        const std::vector<TextMatch> achados = index.find(numero, true);
        ASSERT_FALSE(achados.empty()) << "every printed SISBOV is found";
        // The same number may be found in several places, so it is enough that one occurrence
        // reads back as this row; the flag stays true once set.
        bool mesmaLinha = false;
        for (const TextMatch &m : achados) {
            const r10::reports::OcorrenciaImpressa o = LeOcorrencia(doc, m);
            // Match pages count from 1 and the dump from 0, so a match on page 3 is looked up at
            // index 2.
            EXPECT_TRUE(dump.at(size_t(m.page - 1)).contains(numero)) << "the page dump prints it on that page";
            mesmaLinha |= o.camara == leitura.at(camara) && o.lote == leitura.at(lote) &&
                          o.sequencia == leitura.at(sequencia) && o.banda == leitura.at(banda);
            // With a single match there is no doubt which occurrence was meant, so what was read
            // is reported; with several, the final check alone decides.
            if (!mesmaLinha && achados.size() == 1)
                ADD_FAILURE() << "read " << o.camara.toStdString() << " / " << o.lote.toStdString() << " / "
                              << o.sequencia.toStdString() << " / " << o.banda.toStdString();
        }
        EXPECT_TRUE(mesmaLinha);
        camaras << leitura.at(camara);
        ++checked;
    }
    // Guards against a loop that skipped nearly every reading and so passed without comparing
    // anything.
    EXPECT_GE(checked, 10);
    EXPECT_GE(camaras.size(), 2) << "rows of more than one chamber section were read";

    // The list's line for an occurrence: page first, the text found last.
    const std::vector<TextMatch> um = index.find(planilha.linhas.front().at(sisbov), true);
    ASSERT_FALSE(um.empty());
    const QStringList linha = r10::reports::ColunasDasOcorrencias().read(doc, um.front());
    // The number of cells must equal the number of captions, or the list's columns would be
    // shifted against their headings.
    EXPECT_EQ(linha.size(), r10::reports::ColunasDasOcorrencias().captions.size());
    EXPECT_EQ(linha.front(), QString::number(um.front().page));
    EXPECT_EQ(linha.back(), planilha.linhas.front().at(sisbov).trimmed());
}

} // namespace
