#include "gen/CompanyLogo.h"

#include <QBuffer>
#include <QImage>

namespace r10::hostdb {

QByteArray demoCompanyLogoBmp()
{
    // Drawn pixel by pixel rather than with QPainter: no fonts, no GUI application needed,
    // and the bytes never depend on the machine.
    constexpr int w = 240, h = 90;
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(QColor(255, 255, 255));
    const QRgb green = qRgb(0, 102, 51), red = qRgb(170, 20, 30), grey = qRgb(90, 90, 90);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = x - 45, dy = y - 45;
            const int d2 = dx * dx + dy * dy;
            if (d2 <= 40 * 40 && d2 >= 34 * 34)
                img.setPixel(x, y, green); // the seal's ring
            else if (d2 < 34 * 34 && std::abs(std::abs(dx) * 2 - (y - 14)) <= 3 && y > 14 && y < 76)
                img.setPixel(x, y, red); // a "V" inside the ring
            else if (x >= 100 && x < 230 &&
                     ((y >= 30 && y < 38) || (y >= 46 && y < 52) || (y >= 58 && y < 62)))
                img.setPixel(x, y, y < 38 ? green : grey); // the name's bars
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes;
}

} // namespace r10::hostdb
