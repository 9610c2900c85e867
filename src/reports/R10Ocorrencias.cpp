#include "reports/R10Ocorrencias.h"

#include "reportkit/TextMeasure.h"
#include "reportkit/TextSearch.h"

#include <cmath>
#include <optional>

namespace r10::reports {

namespace {

using reportkit::DisplayItem;
using reportkit::ItemKind;
using reportkit::Page;

const QString kCamara = QStringLiteral("Câmara:");

bool isText(const DisplayItem &item, const QString &text)
{
    return item.kind == ItemKind::Text && item.text.trimmed() == text;
}

// Where a text prints, left to right: from its start to the end of its condensed run.
struct Extent
{
    double left;
    double right;
    double middle() const { return (left + right) / 2; }
};

Extent extentOf(const DisplayItem &item, reportkit::TextMeasure &measure)
{
    const double width = measure.width(item.font, item.text) * item.scale;
    return {double(item.x), item.x + width};
}

// The chamber section's caption prints at the section's top in a larger type than the page
// header's filter lines ("Câmara: <Todas>"): those are no section.
bool isSectionCaption(const DisplayItem &item)
{
    return isText(item, kCamara) && item.font->size > 8.0;
}

// The chamber named on the section caption's line: the first text to its right.
QString chamberOf(const Page &page, int caption)
{
    const std::vector<int> line = reportkit::printedLine(page, caption);
    const double left = page.items[size_t(caption)].x;
    for (int i : line)
        if (i != caption && page.items[size_t(i)].x > left)
            return page.items[size_t(i)].text.trimmed();
    return {};
}

// The nearest chamber caption above the row on its page, or the last one of an earlier page.
QString chamberAbove(const reportkit::Document &pages, int pageIndex, double rowTop)
{
    for (int p = pageIndex; p >= 0; --p) {
        const Page &page = pages.pages[size_t(p)];
        int best = -1;
        for (size_t i = 0; i < page.items.size(); ++i) {
            const DisplayItem &item = page.items[i];
            if (!isSectionCaption(item) || (p == pageIndex && item.y >= rowTop))
                continue;
            if (best < 0 || item.y >= page.items[size_t(best)].y)
                best = static_cast<int>(i);
        }
        if (best >= 0)
            return chamberOf(page, best);
    }
    return {};
}

// The item list's column caption above the row: of the captions that name it and start at or
// right of the list's start, the nearest to that start (two item lists may print side by side),
// then the nearest line above.
std::optional<size_t> captionAbove(const Page &page, const QString &caption, const DisplayItem &row,
                                   double listStart, double rowEnd)
{
    std::optional<size_t> best;
    for (size_t i = 0; i < page.items.size(); ++i) {
        const DisplayItem &item = page.items[i];
        if (!isText(item, caption) || item.y >= row.y || item.x < listStart - 1 || item.x > rowEnd)
            continue;
        if (!best) {
            best = i;
            continue;
        }
        const DisplayItem &b = page.items[*best];
        if (item.x < b.x - 1 || (std::abs(item.x - b.x) <= 1 && item.y > b.y))
            best = i;
    }
    return best;
}

} // namespace

OcorrenciaImpressa LeOcorrencia(const reportkit::Document &paginas, const reportkit::TextMatch &ocorrencia)
{
    OcorrenciaImpressa lida;
    lida.pagina = ocorrencia.page;
    const int indice = ocorrencia.page - 1;
    const Page &pagina = paginas.pages.at(size_t(indice));
    const DisplayItem &achado = pagina.items.at(size_t(ocorrencia.item));
    lida.camara = chamberAbove(paginas, indice, achado.y);

    reportkit::TextMeasure medida;
    const Extent doAchado = extentOf(achado, medida);
    // The item list the row belongs to: the "Lote" caption above it that starts nearest to its
    // left; the other captions are those of the same list.
    std::optional<size_t> loteTitulo;
    for (size_t i = 0; i < pagina.items.size(); ++i) {
        const DisplayItem &item = pagina.items[i];
        if (!isText(item, QStringLiteral("Lote")) || item.y >= achado.y || item.x > doAchado.right)
            continue;
        if (!loteTitulo || item.x > pagina.items[*loteTitulo].x + 1 ||
            (std::abs(item.x - pagina.items[*loteTitulo].x) <= 1 && item.y > pagina.items[*loteTitulo].y))
            loteTitulo = i;
    }
    if (!loteTitulo)
        return lida;
    const double inicioDaLista = pagina.items[*loteTitulo].x;
    // The row's texts from the list's start on; a cell is the text whose middle lies nearest
    // to its caption's middle.
    std::vector<std::pair<Extent, QString>> celulas;
    for (int i : reportkit::printedLine(pagina, ocorrencia.item)) {
        const DisplayItem &celula = pagina.items[size_t(i)];
        if (celula.x >= inicioDaLista - 1000) // a right-aligned lot may start a little left of its caption
            celulas.emplace_back(extentOf(celula, medida), celula.text.trimmed());
    }
    auto naColuna = [&](std::optional<size_t> titulo) -> QString {
        if (!titulo)
            return {};
        const double meio = extentOf(pagina.items[*titulo], medida).middle();
        const std::pair<Extent, QString> *melhor = nullptr;
        for (const auto &c : celulas)
            if (!melhor || std::abs(c.first.middle() - meio) < std::abs(melhor->first.middle() - meio))
                melhor = &c;
        return melhor ? melhor->second : QString();
    };
    lida.lote = naColuna(loteTitulo);
    lida.sequencia = naColuna(captionAbove(pagina, QStringLiteral("Seq."), achado, inicioDaLista, doAchado.right + 1e6));
    lida.banda = naColuna(captionAbove(pagina, QStringLiteral("Banda"), achado, inicioDaLista, doAchado.right + 1e6));
    return lida;
}

framework::OccurrenceColumns ColunasDasOcorrencias()
{
    return {{QStringLiteral("Página"), QStringLiteral("Câmara"), QStringLiteral("Lote"), QStringLiteral("Seq."),
             QStringLiteral("Banda"), QStringLiteral("Texto")},
            [](const reportkit::Document &paginas, const reportkit::TextMatch &ocorrencia) {
                const OcorrenciaImpressa o = LeOcorrencia(paginas, ocorrencia);
                const DisplayItem &item =
                    paginas.pages.at(size_t(ocorrencia.page - 1)).items.at(size_t(ocorrencia.item));
                return QStringList{QString::number(o.pagina), o.camara, o.lote, o.sequencia, o.banda,
                                   item.text.trimmed()};
            }};
}

} // namespace r10::reports
