#include "JsonDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

} // namespace

QByteArray dumpJson(const Document &doc)
{
    QJsonArray pages;
    for (const Page &page : doc.pages) {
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
                o.insert(QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), item.font.family},
                                                             {QStringLiteral("size"), item.font.size},
                                                             {QStringLiteral("bold"), item.font.bold},
                                                             {QStringLiteral("italic"), item.font.italic}});
            }
            if (item.kind == ItemKind::Rect || item.kind == ItemKind::Line)
                o.insert(QStringLiteral("pen"), item.penWidth);
            items.append(o);
        }
        pages.append(QJsonObject{{QStringLiteral("number"), page.number}, {QStringLiteral("items"), items}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("pages"), pages}}).toJson(QJsonDocument::Compact);
}

} // namespace r10::reportkit
