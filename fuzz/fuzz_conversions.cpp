// Text to number and date conversions under the library's (Brazilian) settings, and the
// numeric edit's reading of its text: nothing crashes, and a value written out reads back
// as the same value.
#include "FuzzSupport.h"
#include "data/Formatting.h"
#include "data/ValueConversion.h"
#include "errors/Errors.h"
#include "framework/NumEdit.h"

#include <cmath>
#include <cstring>

namespace {

using r10::fuzz::check;
using namespace r10::data;

// Reads the text, writes the number out and reads it again, then offers the same text to four
// integer field types. Text that is no integer skips the first check but still goes through the
// storing loop.
void integerText(const QString &t)
{
    qint64 v = 0;
    const bool ok = tryStrToInt(t, &v);
    if (ok) {
        qint64 again = 0;
        check(tryStrToInt(QString::number(v), &again) && again == v,
              QStringLiteral("integer %1 does not read back").arg(v));
    }
    // A field type may refuse the text with ConversionError, for instance a number beyond its
    // range. If it accepts, the text must have read as an integer and the stored value must equal
    // it, so 300 kept in a signed byte as 44 would fail here.
    for (FieldType type : {FieldType::SByte, FieldType::Int16, FieldType::Int32, FieldType::Int64}) {
        try {
            const QVariant stored = storageFromUser(type, 0, QVariant(t));
            check(ok && stored.toLongLong() == v,
                  QStringLiteral("'%1' stored in an integer field of type %2 as %3")
                      .arg(t)
                      .arg(static_cast<int>(type))
                      .arg(stored.toString()));
        } catch (const r10::ConversionError &) {
        }
    }
}

// Takes the text through two separate paths: the plain reading, with a write and a second read,
// and the storing in a Double field, which may refuse it but may not keep an infinity or NaN.
void floatText(const QString &t)
{
    double v = 0;
    if (tryStrToFloat(t, &v)) {
        check(std::isfinite(v), QStringLiteral("'%1' read as a number that is not finite").arg(t));
        const QString written = floatToStr(v);
        double again = 0;
        // Compares the two written texts, not the two doubles, so the written form may round as
        // long as writing it again changes nothing.
        check(tryStrToFloat(written, &again) && floatToStr(again) == written,
              QStringLiteral("'%1' written as '%2' does not read back").arg(t, written));
    }
    try {
        const QVariant stored = storageFromUser(FieldType::Double, 0, QVariant(t));
        check(std::isfinite(stored.toDouble()), QStringLiteral("'%1' stored as no finite number").arg(t));
    } catch (const r10::ConversionError &) {
    }
}

void dateText(const QString &t)
{
    QDateTime v;
    if (tryStrToDateTime(t, &v)) {
        check(v.isValid(), QStringLiteral("'%1' read as an invalid date").arg(t));
        const QString written = dateTimeToStr(v);
        QDateTime again;
        // Here the values themselves are compared, so the written text has to carry every part of
        // a moment that the reader can produce.
        check(tryStrToDateTime(written, &again) && again == v,
              QStringLiteral("'%1' written as '%2' does not read back").arg(t, written));
    }
    try {
        const QVariant stored = storageFromUser(FieldType::DateTime, 0, QVariant(t));
        check(stored.toDateTime().isValid(), QStringLiteral("'%1' stored as an invalid date").arg(t));
    } catch (const r10::ConversionError &) {
    }
}

// The numeric edit shows a value with its decimals, with or without thousands separators,
// and reads it back from that text.
void numEditValue(double v, int decimals)
{
    // NaN and the infinities have no decimals to show; magnitudes from 1e15 up are left out as
    // well, so the checks below say nothing about them.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return;
    const QString zeros(decimals, QLatin1Char('0'));
    // With 2 decimals the patterns are 0.00 and #,##0.00; with none they are 0 and #,##0, without
    // a dangling decimal point.
    for (const QString &pattern : {decimals ? QStringLiteral("0.") + zeros : QStringLiteral("0"),
                                   decimals ? QStringLiteral("#,##0.") + zeros : QStringLiteral("#,##0")}) {
        const QString text = formatFloat(pattern, v);
        const double back = r10::framework::TNumEdit::ParseValueText(text);
        // The display drops decimals, so the value read back need not be the original: 1.234 at
        // two decimals comes back as 1.23, which must show as the same text.
        check(formatFloat(pattern, back) == text, QStringLiteral("%1 shown as '%2' reads back as %3")
                                                      .arg(v, 0, 'g', 17)
                                                      .arg(text)
                                                      .arg(back, 0, 'g', 17));
    }
}

void numberValue(double v)
{
    (void)dateTimeToDays(daysToDateTime(v));
    // The date conversion above runs before this test so that NaN and infinities reach it too;
    // only the text round trip needs a finite value.
    if (!std::isfinite(v))
        return;
    const QString written = floatToStr(v);
    double again = 0;
    check(tryStrToFloat(written, &again) && floatToStr(again) == written,
          QStringLiteral("%1 written as '%2' does not read back").arg(v, 0, 'g', 17).arg(written));
}

} // namespace

// The first byte picks the conversion by its remainder modulo 5, so 7 goes to dateText; what
// follows is that mode's text or number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    r10::fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    switch (mode % 5) {
    case 0:
        integerText(QString::fromUtf8(in.rest()));
        break;
    case 1:
        floatText(QString::fromUtf8(in.rest()));
        break;
    case 2:
        dateText(QString::fromUtf8(in.rest()));
        break;
    case 3: {
        const int decimals = in.byte() % 9;
        const QByteArray raw = in.bytes(sizeof(double));
        double v = 0;
        // Copying the raw bit pattern lets any double arise, NaN and infinities included. The
        // length comes from the bytes received, so a short input leaves the other bytes of v zero.
        std::memcpy(&v, raw.constData(), static_cast<size_t>(raw.size()));
        numEditValue(v, decimals);
        numberValue(v);
        break;
    }
    default: {
        // Whatever the box holds (a paste can put anything there), reading it never fails.
        const double v = r10::framework::TNumEdit::ParseValueText(QString::fromUtf8(in.rest()));
        // Only NaN is ruled out; an infinity passes and is then formatted as well, with the text
        // dropped.
        check(!std::isnan(v), QStringLiteral("the numeric edit read NaN"));
        (void)formatFloat(QStringLiteral("#,##0.00"), v);
        break;
    }
    }
    return 0;
}
