/*
 * Backs three form controls: a combo tied to a dataset, a multi-line editor and a radio group. The
 * combo keeps its items in the dataset's row order, so choosing item i can move the cursor to
 * record i + 1 without a search. The radio group gives its buttons back by position in m_buttons,
 * the same order in which the captions came.
 */
#include "reports/R10Controls.h"

#include "data/DataSet.h"
#include "framework/TypedCharacter.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

namespace r10::reports {

TLookupCombo::TLookupCombo(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &TLookupCombo::followSelection);
}

void TLookupCombo::SetListSource(data::DataSet *list, const QString &keyField, const QString &listField)
{
    m_list = nullptr; // no cursor moves while the items are rebuilt
    m_keyField = keyField;
    // With signals blocked, neither followSelection nor an outside listener reacts to the clearing
    // and refilling.
    const QSignalBlocker blocker(this);
    clear();
    if (list && list->Active()) {
        const data::Field &key = list->FieldByName(keyField);
        const data::Field &shown = list->FieldByName(listField);
        for (int row = 0; row < list->RecordCount(); ++row)
            addItem(shown.TextFor(list->ValueAt(row, shown.Index())),
                    list->ValueAt(row, key.Index()).toDouble());
    }
    // An empty combo selects the first item added to it; this undoes that, so nothing is shown
    // until a key is set or the user picks.
    setCurrentIndex(-1);
    m_list = list;
}

QVariant TLookupCombo::KeyValue() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void TLookupCombo::SetKeyValue(const QVariant &key)
{
    // Items hold their keys as doubles, so the key sought is turned into one before the search.
    setCurrentIndex(key.isNull() ? -1 : findData(key.toDouble()));
}

void TLookupCombo::hidePopup()
{
    // Qt also calls this when the window hides; only a list that was open has closed up.
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen)
        Q_EMIT closedUp();
}

void TLookupCombo::followSelection(int index)
{
    // Items count from 0 and records from 1: item 0 is record 1. With nothing selected (-1) the
    // cursor stays where it was.
    if (m_list && m_list->Active() && index >= 0 && index < m_list->RecordCount())
        m_list->SetRecNo(index + 1);
}

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Enter types character 10, the memo's line break.
    if (!isReadOnly() && framework::typedCharacter(event) == QChar(10)) {
        insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent)
{
    auto *group = new QButtonGroup(this);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(0);
    // Rounds up so the last column may be short: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 per
    // column, and item 3 lands in row 0 of column 1.
    const int perColumn = (static_cast<int>(items.size()) + columns - 1) / std::max(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        group->addButton(button, i);
        layout->addWidget(button, i % std::max(1, perColumn), i / std::max(1, perColumn));
        m_buttons.push_back(button);
    }
}

int TRadioGroup::ItemIndex() const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void TRadioGroup::SetItemIndex(int index)
{
    // An index outside the items, -1 included, leaves the current choice as it is.
    if (index >= 0 && index < ItemCount())
        m_buttons[static_cast<size_t>(index)]->setChecked(true);
}

QString TRadioGroup::ItemCaption(int index) const
{
    return index >= 0 && index < ItemCount() ? m_buttons[static_cast<size_t>(index)]->text() : QString();
}

void TRadioGroup::SetBorderlessCentred()
{
    setTitle(QString());
    setFlat(true);
    setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        for (QRadioButton *b : m_buttons)
            grid->setAlignment(b, Qt::AlignCenter);
}

} // namespace r10::reports
