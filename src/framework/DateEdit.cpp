#include "framework/DateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

namespace r10::framework {

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");

bool isDateCharacter(QChar c)
{
    return c.isDigit() || c == u'/' || c == u'.' || c == u'-' || c == u' ';
}

} // namespace

std::optional<QDate> wholeDate(const QString &text)
{
    static const QRegularExpression parts(
        QStringLiteral(R"(^\s*(\d{1,2})\s*[/.\- ]\s*(\d{1,2})\s*[/.\- ]\s*(\d{4})\s*$)"));
    static const QRegularExpression digits(QStringLiteral(R"(^\s*(\d{2})(\d{2})(\d{4})\s*$)"));
    QRegularExpressionMatch m = parts.match(text);
    if (!m.hasMatch())
        m = digits.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

bool yearCanReach(const QString &typed, int first, int last)
{
    if (typed.isEmpty() || typed.size() > 4)
        return typed.isEmpty();
    int scale = 1;
    for (qsizetype i = typed.size(); i < 4; ++i)
        scale *= 10;
    const int low = typed.toInt() * scale;
    const int high = low + scale - 1;
    return high >= first && low <= last;
}

TDateEdit::TDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(kFormat);
    lineEdit()->installEventFilter(this);
}

QValidator::State TDateEdit::validate(QString &input, int &pos) const
{
    if (m_typed && input == *m_typed)
        return QValidator::Intermediate;
    // The box's own reading first: a part being typed ("1" of "14") must stay where it is.
    QString asTyped = input;
    int at = pos;
    const QValidator::State own = QDateEdit::validate(asTyped, at);
    if (own != QValidator::Invalid) {
        input = asTyped;
        pos = at;
        return own;
    }
    if (const std::optional<QDate> date = wholeDate(input); date && date->isValid()) {
        if (*date < minimumDate() || *date > maximumDate()) {
            reportRefusal(input.trimmed());
            return QValidator::Invalid;
        }
        // Written as the box shows dates, the box's own parser takes it whole.
        input = date->toString(kFormat);
        pos = static_cast<int>(input.size());
        return QDateEdit::validate(input, pos);
    }
    // The box refuses a year that cannot end in its range at the digit that leaves it
    // ("21" of 2150): that refusal is said, not only swallowed.
    static const QRegularExpression partial(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{1,4})$)"));
    const QRegularExpressionMatch m = partial.match(input);
    // The box tries the year padded with zeros too ("0021" for the "21" typed).
    QString year = m.captured(3);
    while (year.startsWith(u'0'))
        year.remove(0, 1);
    if (m.hasMatch() && !year.isEmpty() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 31 &&
        m.captured(2).toInt() >= 1 && m.captured(2).toInt() <= 12 &&
        !yearCanReach(year, minimumDate().year(), maximumDate().year()))
        reportRefusal(m.captured(1) + u'/' + m.captured(2) + u'/' + year);
    return own;
}

void TDateEdit::reportRefusal(const QString &text) const
{
    // Validation runs inside the key's handling, sometimes more than once per key, and the
    // keys after a refused one land on the same text: one report for all of them.
    const QString over = lineEdit()->text();
    if (m_refusalPending || !hasFocus() || over == m_refusedOver)
        return;
    m_refusalPending = true;
    m_refusedOver = over;
    auto *self = const_cast<TDateEdit *>(this);
    QTimer::singleShot(0, self, [self, text] {
        self->m_refusalPending = false;
        Q_EMIT self->DateRefused(text);
    });
}

bool TDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A click lands in the text, which places the caret; the part under it is then selected,
    // so the next digits replace it. A drag keeps the selection the user made.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        const bool handled = QDateEdit::eventFilter(watched, event);
        endTyping();
        const int caret = lineEdit()->cursorPosition();
        // "dd/MM/yyyy": the caret at a part's end still belongs to that part.
        setSelectedSection(caret <= 2 ? DaySection : caret <= 5 ? MonthSection : YearSection);
        return handled;
    }
    return QDateEdit::eventFilter(watched, event);
}

void TDateEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool opens = (event->key() == Qt::Key_Down && mods == Qt::AltModifier) ||
                       (event->key() == Qt::Key_F4 && mods == Qt::NoModifier);
    if (opens && calendarPopup()) {
        endTyping();
        // The box opens its calendar from a press on its arrow only; the key presses it.
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(arrow.center()), mapToGlobal(QPointF(arrow.center())),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QDateEdit::mousePressEvent(&press);
        event->accept();
        return;
    }
    const QString text = event->text();
    const QChar typed = text.size() == 1 && mods == Qt::NoModifier ? text.at(0) : QChar();
    if (!typed.isDigit())
        m_refusedOver.clear(); // a paste or a new start may be refused anew
    // A digit over the whole text starts a date typed whole; its parts need not be typed one
    // by one into their places.
    if (!m_typed && typed.isDigit() && lineEdit()->hasSelectedText() &&
        lineEdit()->selectedText() == lineEdit()->text())
        m_typed = QString();
    if (m_typed) {
        if (isDateCharacter(typed)) {
            *m_typed += typed;
            showTyped();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
            m_typed->chop(1);
            showTyped();
            event->accept();
            return;
        }
        endTyping();
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void TDateEdit::showTyped()
{
    const std::optional<QDate> date = wholeDate(*m_typed);
    if (!date || !date->isValid()) {
        lineEdit()->setText(*m_typed);
        lineEdit()->setCursorPosition(static_cast<int>(m_typed->size()));
        return;
    }
    const QString text = *m_typed;
    m_typed.reset();
    if (*date < minimumDate() || *date > maximumDate())
        reportRefusal(text);
    else
        setDate(*date);
    lineEdit()->setText(this->date().toString(kFormat)); // shown as the box shows dates again
    setSelectedSection(DaySection);
}

void TDateEdit::endTyping()
{
    // An unfinished date is dropped; the box shows its date again.
    if (!m_typed)
        return;
    m_typed.reset();
    lineEdit()->setText(date().toString(kFormat));
}

void TDateEdit::focusOutEvent(QFocusEvent *event)
{
    endTyping();
    QDateEdit::focusOutEvent(event);
}

bool TDateEdit::focusNextPrevChild(bool next)
{
    return QAbstractSpinBox::focusNextPrevChild(next);
}

} // namespace r10::framework
