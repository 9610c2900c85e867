#include "JsonDump.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace r10::reportkit {

namespace {

QJsonValue colorValue(const std::optional<QColor> &c)
{
    return c ? QJsonValue(c->name(QColor::HexRgb)) : QJsonValue(QJsonValue::Null);
}

QString kindName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Text:
        return QStringLiteral("text");
    case ItemKind::Rect:
        return QStringLiteral("rect");
    case ItemKind::Line:
        return QStringLiteral("line");
    case ItemKind::Image:
        return QStringLiteral("image");
    }
    return {};
}

QJsonObject pageObject(const Page &page)
{
    QJsonArray items;
    for (const DisplayItem &item : page.items) {
        QJsonObject o{{QStringLiteral("kind"), kindName(item.kind)},
                      {QStringLiteral("x"), item.x},
                      {QStringLiteral("y"), item.y},
                      {QStringLiteral("w"), item.w},
                      {QStringLiteral("h"), item.h},
                      {QStringLiteral("color"), colorValue(item.color)},
                      {QStringLiteral("fill"), colorValue(item.fill)}};
        if (item.kind == ItemKind::Text) {
            o.insert(QStringLiteral("text"), item.text);
            o.insert(QStringLiteral("box"), QJsonObject{{QStringLiteral("x"), item.x + item.boxDx},
                                                        {QStringLiteral("y"), item.y + item.boxDy},
                                                        {QStringLiteral("w"), item.boxW},
                                                        {QStringLiteral("h"), item.boxH}});
            if (item.scale != 1.0)
                o.insert(QStringLiteral("scale"), std::round(item.scale * 1000.0) / 1000.0);
            if (item.clipped)
                o.insert(QStringLiteral("clipped"), true);
            o.insert(QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), item.font.family},
                                                         {QStringLiteral("size"), item.font.size},
                                                         {QStringLiteral("bold"), item.font.bold},
                                                         {QStringLiteral("italic"), item.font.italic}});
        }
        if (item.kind == ItemKind::Rect || item.kind == ItemKind::Line)
            o.insert(QStringLiteral("pen"), item.penWidth);
        items.append(o);
    }
    return QJsonObject{{QStringLiteral("number"), page.number}, {QStringLiteral("items"), items}};
}

} // namespace

bool writeJson(const Document &doc, QIODevice &out)
{
    if (out.write(R"({"pages":[)") < 0)
        return false;
    bool first = true;
    for (const Page &page : doc.pages) {
        const QByteArray text = QJsonDocument(pageObject(page)).toJson(QJsonDocument::Compact);
        if ((!first && out.write(",") < 0) || out.write(text) != text.size())
            return false;
        first = false;
    }
    return out.write("]}") >= 0;
}

QByteArray dumpJson(const Document &doc)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    writeJson(doc, buffer);
    return text;
}

} // namespace r10::reportkit
