#pragma once

#include <QDateEdit>
#include <optional>

namespace r10::framework {

// A date typed or pasted whole: "14/12/2026" (also with "-", "." or blanks between the parts,
// one- or two-digit day and month) or the eight digits "14122026". The date may be invalid
// (31/02/2026); nullopt when the text is not a whole date with a four-digit year.
std::optional<QDate> wholeDate(const QString &text);

// Whether a year typed so far (one to four digits) can still become a year in [first, last].
bool yearCanReach(const QString &typed, int first, int last);

// The date box as the designed masked date edit behaves: a click puts the caret in the part
// clicked and typing replaces that part; a date typed over the whole text (after Ctrl+A or on
// entering by Tab) or pasted is taken whole once complete, "14/12/2026" or "14122026"; Tab
// leaves the box instead of stepping through its parts; Alt+Down or F4 opens the calendar. A
// date or a year outside the box's range is refused and reported through DateRefused, never
// moved into the range.
class TDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDateEdit(QWidget *parent = nullptr);

Q_SIGNALS:
    // The text refused, once per refusal, after the key that typed it.
    void DateRefused(const QString &text);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void reportRefusal(const QString &text) const;
    void showTyped();
    void endTyping();

    // A whole date being typed over the text: what has been typed so far.
    std::optional<QString> m_typed;
    mutable bool m_refusalPending = false;
    // The text the last refused key was typed into: the next keys there are refused quietly.
    mutable QString m_refusedOver;
};

} // namespace r10::framework
