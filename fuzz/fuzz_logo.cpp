// The company logo comes from a BLOB that anyone with access to the host's table can fill:
// any bytes give an image or nothing, and an image can be drawn in the report's logo box.
#include "FuzzSupport.h"
#include "session/DatabaseRoutines.h"

#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<QImage> logo = r10::session::LogotipoFromBytes(bytes);
    if (!logo)
        return 0;
    r10::fuzz::check(!logo->isNull() && logo->width() > 0 && logo->height() > 0,
                     QStringLiteral("an empty image came back as a logo"));
    // The logo box of the page header at 150 dots per inch, the picture kept in proportion.
    QImage page(266, 97, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    const QSize fitted = logo->size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), fitted), *logo);
    return 0;
}
