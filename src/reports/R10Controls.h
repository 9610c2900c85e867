#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVariant>
#include <vector>

class QRadioButton;

namespace r10::data {
class DataSet;
}

namespace r10::reports {

// The line picker: a combo over the rows of a lookup dataset, keyed by one field and showing
// another. The dataset's cursor follows the selection, so whoever reads the list's current row
// sees the line shown; closedUp fires when the drop-down list closes, as the designed
// close-up handler expects.
class TLookupCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TLookupCombo(QWidget *parent = nullptr);

    // Fills the list from every row of the dataset (which must stay open while in use).
    void SetListSource(data::DataSet *list, const QString &keyField, const QString &listField);
    // The key of the row shown, as a floating-point number; null when nothing is shown.
    QVariant KeyValue() const;
    // Shows the row with that key; a key that is not in the list shows nothing.
    void SetKeyValue(const QVariant &key);

    void hidePopup() override;

Q_SIGNALS:
    void closedUp();

private:
    void followSelection(int index);

    data::DataSet *m_list = nullptr;
    QString m_keyField;
};

// A memo as the filter windows use it: every character but Enter (which the window's Enter
// rule takes) reaches it, Ctrl+Enter starts a new line, and Tab moves on to the next control
// instead of typing a tab.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A captioned group of exclusive radio items with an item index, as the designed radio
// groups read (-1: none selected). Items are laid out in equal columns, top to bottom.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QString ItemCaption(int index) const;
    int ItemCount() const { return static_cast<int>(m_buttons.size()); }
    QRadioButton *Button(int index) const { return m_buttons.at(static_cast<size_t>(index)); }
    // Borderless, caption-less and with centred items, as the signature group is drawn.
    void SetBorderlessCentred();

private:
    std::vector<QRadioButton *> m_buttons;
};

} // namespace r10::reports
