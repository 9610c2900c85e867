#pragma once

#include <QLineEdit>

class QKeyEvent;

namespace r10::framework {

// The house single-line box for numbers. Its text is the only store: Value() is parsed from
// the text on every read. The keyboard is filtered so that only a number can be typed, the
// decimal part keeps at most Decimals digits, "-" toggles the sign, and the box shows the
// number with thousands separators while it does not have the focus. Separators are those of
// the library's format settings; "," and "." typed are both taken as the decimal separator.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE SetShowSeparator)
    Q_PROPERTY(double Value READ Value WRITE SetValue)

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    // Horizontal alignment, focused and unfocused (right by default).
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment);
    // Digits after the decimal separator, 0..255 (2 by default). Changing it rewrites the text.
    int Decimals() const { return FDecimals; }
    void SetDecimals(int decimals);
    // The range checked on leaving the box; both 0 means no check.
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    // Thousands separators in the unfocused display (on by default).
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool show);
    // The number the text holds; assigning rounds it to Decimals digits.
    double Value() const;
    void SetValue(double value);

    // What the box shows while it does not have the focus.
    QString DisplayText() const;

    // The platform's text to number rule: digits and the first decimal separator count, every
    // other character is skipped, and a "-" in first place negates. Never fails.
    static double ParseValueText(const QString &text);

Q_SIGNALS:
    // The box received the focus (after its text was normalised) / was left after a
    // passing range check. Neither fires for a window switch or a popup.
    void OnEnter();
    void OnExit();
    // The range check failed on leaving; when nothing is connected the box beeps instead.
    void OnOutOfRange();
    // Every key press, before the box handles it; setting Key to 0 swallows the key.
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Runs one typed character through the key steps and hands what is left to the box.
    void typeCharacter(QChar Key);
    // The key steps, in the order they run; each may refuse the character (beep, null).
    void FilterKey(QChar &Key);
    void ToggleSign(QChar &Key);
    void InsertDecimalSeparator(QChar &Key);
    void LimitDecimals(QChar &Key);
    bool CheckValueRange();

    void refuse(QChar &Key);
    void deliver(QChar Key);
    void insertFitting(const QString &text);
    bool fitsWidth(const QString &candidate) const;
    int caret() const;
    bool wholeTextSelected() const;
    QString fixedText(double value) const;

    Qt::Alignment FAlignment = Qt::AlignRight;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;

    bool m_entered = false;          // had a real focus entry that was not yet left
    bool m_restoringFocus = false;   // a failed range check is taking the focus back
    bool m_selectAllOnClick = false; // the focus came with a click still being delivered
};

} // namespace r10::framework
