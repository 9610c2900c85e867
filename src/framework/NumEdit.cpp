#include "framework/NumEdit.h"

#include "data/FormatSettings.h"
#include "data/Formatting.h"
#include "framework/Messages.h"
#include "framework/TypedCharacter.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace r10::framework {

namespace {

constexpr char16_t kCopy = 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kPaste = 22;
constexpr char16_t kCut = 24;

// QLineEdit keeps these margins around its text; the unfocused display and the width
// limit must use the same ones.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

QChar decimalSeparator()
{
    return data::formatSettings().decimalSeparator;
}

bool isSilentFocusChange(Qt::FocusReason reason)
{
    // Switching windows or opening a popup is not leaving the field.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(FAlignment | Qt::AlignTop);
    SetValue(0);
}

void TNumEdit::SetAlignment(Qt::Alignment alignment)
{
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    QLineEdit::setAlignment(FAlignment | Qt::AlignTop);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetDecimals(int decimals)
{
    FDecimals = std::clamp(decimals, 0, 255);
    setText(fixedText(Value()));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetShowSeparator(bool show)
{
    if (show == FShowSeparator)
        return;
    FShowSeparator = show;
    update();
}

double TNumEdit::Value() const
{
    // A form designer names a new box after itself; such a text is no number.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return ParseValueText(text());
}

void TNumEdit::SetValue(double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

double TNumEdit::ParseValueText(const QString &text)
{
    const QChar separator = decimalSeparator();
    QString digits = QStringLiteral("0");
    bool haveSeparator = false;
    for (QChar c : text) {
        if (c == separator && !haveSeparator) {
            digits += QLatin1Char('.');
            haveSeparator = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        }
    }
    const double value = digits.toDouble();
    if (digits != QStringLiteral("0") && text.startsWith(QLatin1Char('-')))
        return -value;
    return value;
}

QString TNumEdit::fixedText(double value) const
{
    const QString pattern =
        FDecimals > 0 ? QStringLiteral("0.") + QString(FDecimals, QLatin1Char('0')) : QStringLiteral("0");
    return data::formatFloat(pattern, value);
}

QString TNumEdit::DisplayText() const
{
    if (!FShowSeparator)
        return fixedText(Value());
    const QString pattern = FDecimals > 0 ? QStringLiteral("#,##0.") + QString(FDecimals, QLatin1Char('0'))
                                          : QStringLiteral("#,##0");
    return data::formatFloat(pattern, Value());
}

int TNumEdit::caret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::wholeTextSelected() const
{
    return selectedText().size() == text().size();
}

void TNumEdit::refuse(QChar &Key)
{
    messages().beep();
    Key = QChar();
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    Q_EMIT OnKeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    const QChar Key = typedCharacter(event);
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (Key.isNull()) {
        // An Alt combination carries its letter as text, and the line edit would insert it:
        // it is a menu key here, never a character of the number.
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    typeCharacter(Key);
}

void TNumEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Text an input method commits is typed text: it passes the key steps one character at
    // a time. The composition itself may still show while it is under way.
    const QString committed = event->commitString();
    if (committed.isEmpty() && event->replacementLength() == 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&composing);
    event->accept();
    if (isReadOnly())
        return;
    for (const QChar c : committed)
        typeCharacter(c);
}

void TNumEdit::typeCharacter(QChar Key)
{
    FilterKey(Key);
    if (Key == QLatin1Char('-'))
        ToggleSign(Key);
    if (!Key.isNull() && Key == decimalSeparator())
        InsertDecimalSeparator(Key);
    if (!Key.isNull() && Key != QChar(kBackspace))
        LimitDecimals(Key);
    if (!Key.isNull())
        deliver(Key);
}

void TNumEdit::FilterKey(QChar &Key)
{
    if (Key.isNull())
        return;
    if (Key == QLatin1Char(',') || Key == QLatin1Char('.'))
        Key = decimalSeparator();
    const char16_t code = Key.unicode();
    const bool allowed = code == kCopy || code == kBackspace || code == kPaste || code == kCut ||
                         Key == QLatin1Char('-') || Key == decimalSeparator() ||
                         (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'));
    if (!allowed)
        return refuse(Key);
    // Nothing may be typed in front of the minus sign.
    if (Value() < 0 && caret() == 0 && !hasSelectedText() && Key != QLatin1Char('-'))
        return refuse(Key);
    if (Key == decimalSeparator() && FDecimals == 0)
        return refuse(Key);
}

void TNumEdit::ToggleSign(QChar &Key)
{
    // With everything selected the "-" simply replaces the text.
    if (wholeTextSelected())
        return;
    const int position = caret();
    const QString before = text();
    QString after = before;
    const double value = Value();
    if (value > 0)
        after.prepend(QLatin1Char('-'));
    else if (value < 0)
        after.remove(0, 1);
    setText(after);
    setCursorPosition(std::max(0, position + int(after.size() - before.size())));
    Key = QChar();
}

void TNumEdit::InsertDecimalSeparator(QChar &Key)
{
    const QString current = text();
    const int n = int(current.size());
    const int p = int(current.indexOf(decimalSeparator())) + 1;
    if (wholeTextSelected())
        return;
    if (p > 0) {
        setCursorPosition(p);
        Key = QChar();
        return;
    }
    const int position = caret();
    if (position + FDecimals < n) {
        setText(current.left(position + FDecimals));
        setCursorPosition(position);
    }
}

void TNumEdit::LimitDecimals(QChar &Key)
{
    const QString current = text();
    const int n = int(current.size());
    const int p = int(current.indexOf(decimalSeparator())) + 1;
    const int position = caret();
    if (p == 0 || position < p || n - p < FDecimals || hasSelectedText())
        return;
    // The decimal part is full: typing overwrites it from the caret on.
    if (position < n) {
        setText(current.left(n - 1));
        setCursorPosition(position);
    } else {
        refuse(Key);
    }
}

void TNumEdit::deliver(QChar Key)
{
    switch (Key.unicode()) {
    case kCopy:
        copy();
        return;
    case kCut:
        cut();
        return;
    case kBackspace:
        backspace();
        return;
    case kPaste:
        if (const QClipboard *clip = QGuiApplication::clipboard())
            insertFitting(clip->text());
        return;
    default:
        insertFitting(QString(Key));
    }
}

// The box does not scroll: what would not fit its width is not taken.
void TNumEdit::insertFitting(const QString &insertion)
{
    const QString current = text();
    const int start = caret();
    const int removed = hasSelectedText() ? int(selectedText().size()) : 0;
    int count = int(insertion.size());
    while (count > 0 &&
           !fitsWidth(current.left(start) + insertion.left(count) + current.mid(start + removed)))
        --count;
    if (count < insertion.size())
        messages().beep();
    if (count > 0 || removed > 0)
        insert(insertion.left(count));
}

bool TNumEdit::fitsWidth(const QString &candidate) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // One more pixel for the caret that stands after the last character.
    const int available = contents.width() - margins.left() - margins.right() - 2 * kHorizontalMargin - 1;
    return fontMetrics().horizontalAdvance(candidate) <= available;
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    if (m_restoringFocus || isSilentFocusChange(event->reason())) {
        QLineEdit::focusInEvent(event);
        return;
    }
    m_entered = true;
    setText(fixedText(Value()));
    QLineEdit::focusInEvent(event);
    Q_EMIT OnEnter();
    selectAll();
    // A click that brings the focus would place the caret once delivered; it selects all instead.
    m_selectAllOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    if (!m_entered || isSilentFocusChange(event->reason())) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (!CheckValueRange())
        return;
    m_entered = false;
    m_selectAllOnClick = false;
    QLineEdit::focusOutEvent(event);
    update();
    Q_EMIT OnExit();
}

bool TNumEdit::CheckValueRange()
{
    if (FMaxValue == 0 && FMinValue == 0)
        return true;
    const double value = Value();
    if (FMinValue <= value && value <= FMaxValue)
        return true;
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        Q_EMIT OnOutOfRange();
    else
        messages().beep();
    selectAll();
    m_restoringFocus = true;
    setFocus(Qt::OtherFocusReason);
    m_restoringFocus = false;
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    const bool selectAllAfter = m_selectAllOnClick && event->button() == Qt::LeftButton;
    m_selectAllOnClick = false;
    QLineEdit::mousePressEvent(event);
    if (selectAllAfter)
        selectAll();
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    r = r.marginsRemoved(textMargins());
    r.adjust(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
    painter.setClipRect(r);
    // drawText puts the font's leading above the first line and the line edit's own layout does
    // not: with a font that has one, the number would jump down whenever the box lost focus.
    r.translate(0, -std::max(0, fontMetrics().leading()));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(r, int(FAlignment | Qt::AlignTop), DisplayText());
}

} // namespace r10::framework
