#pragma once

#include "reportkit/Elements.h"

#include <functional>
#include <memory>
#include <vector>

namespace r10::reportkit {

enum class BandKind
{
    Title,
    Header,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    ColumnFooter,
    Summary,
    Footer
};
enum class PrintHeight
{
    Static,
    Dynamic
};

class TppBand
{
public:
    explicit TppBand(BandKind kind) : m_kind(kind) {}
    TppBand(const TppBand &) = delete;
    TppBand &operator=(const TppBand &) = delete;

    BandKind Kind() const { return m_kind; }

    template <class T> T &Add()
    {
        auto element = std::make_unique<T>();
        T &ref = *element;
        Elements.push_back(std::move(element));
        return ref;
    }

    QString Name;
    Um Height = 0;
    PrintHeight HeightMode = PrintHeight::Static;
    bool Visible = true;
    bool NewPage = false; // title and summary: start on a fresh page
    int PrintCount = 0;   // detail: most rows on one page, 0 for no limit
    std::function<void()> BeforePrint;
    std::vector<std::unique_ptr<TppComponent>> Elements;

private:
    BandKind m_kind;
};

class TppGroup
{
public:
    TppGroup() : Header(BandKind::GroupHeader), Footer(BandKind::GroupFooter) {}

    QString BreakName; // field whose change starts a new group
    bool NewPage = false;
    TppBand Header;
    TppBand Footer;
};

} // namespace r10::reportkit
