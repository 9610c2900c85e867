/*
 * Presents an in-memory dataset as a table and keeps the current row of a view and the dataset's
 * cursor together. The model stores no values: it holds field names per column, a row count and
 * the current row, and reads the cells from the dataset when the view asks. Changes come in
 * through rowsChanged and cursorMoved, which refresh the cached numbers and tell the view what to
 * repaint. Dataset record numbers start at 1 and model rows at 0, so each crossing adds or
 * subtracts one.
 */
#include "lookup/LookupGridModel.h"

#include "data/ClientDataSet.h"

#include <QFont>
#include <QItemSelectionModel>
#include <QTableView>

namespace r10::lookup {

LookupGridModel::LookupGridModel(r10::data::ClientDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    connect(dataSet, &r10::data::DataSet::rowsChanged, this, &LookupGridModel::OnRowsChanged);
    connect(dataSet, &r10::data::DataSet::cursorMoved, this, &LookupGridModel::OnCursorMoved);
}

void LookupGridModel::SetColumnCount(int count)
{
    beginResetModel();
    m_bindings = QStringList(count, QString());
    m_captions = QStringList(count, QString());
    m_captionSet = QList<bool>(count, false);
    endResetModel();
}

// Replaces the whole column layout and forgets captions set earlier, so SetCaption has to be
// called after this, not before.
void LookupGridModel::SetBindings(const QStringList &fieldNames)
{
    beginResetModel();
    m_bindings = fieldNames;
    m_captions = QStringList(fieldNames.size(), QString());
    m_captionSet = QList<bool>(fieldNames.size(), false);
    m_rows = (m_dataSet && m_dataSet->Active()) ? m_dataSet->RecordCount() : 0;
    endResetModel();
}

void LookupGridModel::Bind(int column, const QString &fieldName)
{
    // The column must already exist through SetColumnCount or SetBindings; this does not extend
    // the list. A caption set for the column stays.
    m_bindings[column] = fieldName;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    // With no rows there is no last cell to name, since m_rows - 1 would be -1.
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, column), index(m_rows - 1, column));
}

QString LookupGridModel::Binding(int column) const
{
    return m_bindings.value(column);
}

void LookupGridModel::SetCaption(int column, const QString &caption)
{
    m_captions[column] = caption;
    m_captionSet[column] = true;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int LookupGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int LookupGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_bindings.size());
}

int LookupGridModel::FieldIndex(int column) const
{
    // The dataset is held by a QPointer, which turns null when the dataset is destroyed, so a view
    // that outlives it gets -1 and shows empty cells.
    if (!m_dataSet || !m_dataSet->Active() || m_bindings.value(column).isEmpty())
        return -1;
    const auto *field = m_dataSet->FindField(m_bindings.value(column));
    return field ? field->Index() : -1;
}

// Works for fields that no column shows, because it looks the name up in the dataset and not in
// the bindings. A row out of range or an unknown field gives an empty string.
QString LookupGridModel::DisplayText(int row, const QString &fieldName) const
{
    if (!m_dataSet || !m_dataSet->Active() || row < 0 || row >= m_rows)
        return {};
    const auto *field = m_dataSet->FindField(fieldName);
    if (!field)
        return {};
    return field->DisplayTextFor(m_dataSet->ValueAt(row, field->Index()));
}

QVariant LookupGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const int fieldIndex = FieldIndex(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // The tick column shows no text, otherwise its 0 or 1 would appear beside the box.
        if (fieldIndex < 0 || index.column() == m_tickColumn)
            return {};
        return m_dataSet->Fields(fieldIndex).DisplayTextFor(m_dataSet->ValueAt(index.row(), fieldIndex));
    case Qt::CheckStateRole:
        if (index.column() != m_tickColumn)
            return {};
        return (fieldIndex >= 0 && m_dataSet->ValueAt(index.row(), fieldIndex).toInt() == 1) ? Qt::Checked
                                                                                             : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return index.column() == m_tickColumn ? QVariant(Qt::AlignCenter) : QVariant();
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (!CustomDrawCell)
            return {};
        // Black on white is what a cell gets when the callback leaves the colours alone. The
        // callback runs once for each of the two roles, so it should only choose colours.
        QColor text(Qt::black);
        QColor background(Qt::white);
        CustomDrawCell(index.row(), index.row() == m_currentRow, text, background);
        return role == Qt::ForegroundRole ? text : background;
    }
    default:
        return {};
    }
}

bool LookupGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != m_tickColumn || index.row() >= m_rows)
        return false;
    const int fieldIndex = FieldIndex(index.column());
    if (fieldIndex < 0)
        return false;
    // The view sends a Qt::CheckState, where Checked is 2, while the field stores 1. The
    // comparison does the translation: 2 is stored as 1, anything else as 0.
    const bool ticked = value.toInt() == Qt::Checked;
    // Edit and Post work on the dataset's current row, so the cursor must first move to the ticked
    // one: model row 4 is record 5. The cursor stays there afterwards.
    m_dataSet->SetRecNo(index.row() + 1);
    m_dataSet->Edit();
    m_dataSet->Fields(fieldIndex).SetAsInteger(ticked ? 1 : 0);
    m_dataSet->Post();
    return true;
}

QVariant LookupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The row indicator: a mark on the current row only.
        if (role == Qt::DisplayRole)
            return section == m_currentRow ? QStringLiteral("\u25B6") : QString();
        return {};
    }
    // The separate flag tells a caption deliberately set to empty from one never set; only the
    // latter falls back to the field name.
    if (role == Qt::DisplayRole)
        return m_captionSet.value(section) ? m_captions.value(section) : m_bindings.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags LookupGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == m_tickColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void LookupGridModel::OnRowsChanged()
{
    const int rows = (m_dataSet && m_dataSet->Active()) ? m_dataSet->RecordCount() : 0;
    // A new row count invalidates the view's indexes and needs a full reset. Zero rows also take
    // this branch, because the repaint below needs a last row.
    if (rows != m_rows || rows == 0) {
        beginResetModel();
        m_rows = rows;
        m_currentRow = -1;
        endResetModel();
    } else if (!m_bindings.isEmpty()) {
        // Same shape (an edit posted or the same rows reloaded): repaint without losing the view's place.
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    }
    // After a reset m_currentRow is -1, so this picks the current row up again from the dataset.
    OnCursorMoved();
}

void LookupGridModel::OnCursorMoved()
{
    const int row = (m_dataSet && m_dataSet->Active() && m_rows > 0) ? m_dataSet->RecNo() - 1 : -1;
    if (row == m_currentRow)
        return;
    const int old = m_currentRow;
    m_currentRow = row;
    // Both rows need repainting, the old one to lose the mark and the new one to gain it. Moving
    // from row 2 to row 5 repaints just those two; a value of -1 is skipped.
    for (int r : {old, row}) {
        if (r >= 0 && r < m_rows && !m_bindings.isEmpty()) {
            Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
            Q_EMIT headerDataChanged(Qt::Vertical, r, r);
        }
    }
}

// The view must already have its model, because both the model and the selection model are taken
// here. A later setModel gives the view another selection model, which this link would not follow.
void LinkCursor(QTableView *view, r10::data::ClientDataSet *dataSet, CursorLink link)
{
    auto *model = view->model();
    const QItemSelectionModel::SelectionFlags how =
        link == CursorLink::SelectRow ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                      : QItemSelectionModel::NoUpdate;
    // The dataset moves first when a handler walks the rows; the view follows.
    auto follow = [view, dataSet, model, how] {
        if (!dataSet->Active() || dataSet->IsEmpty() || model->columnCount() == 0)
            return;
        const int row = dataSet->RecNo() - 1;
        const QModelIndex current = view->currentIndex();
        // This ends the round trip. A click on row 4 sets record 5, the dataset reports the move,
        // and the view is found to be on row 4 already.
        if (current.isValid() && current.row() == row)
            return;
        // Keeps the user's column while the dataset changes rows; column 0 serves when nothing was
        // current.
        const int column = current.isValid() ? current.column() : 0;
        view->selectionModel()->setCurrentIndex(model->index(row, column), how);
    };
    QObject::connect(dataSet, &r10::data::DataSet::cursorMoved, view, follow);
    // A reset clears the view's current index, so it is restored from the dataset's cursor.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, follow);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, dataSet,
                     [dataSet](const QModelIndex &current) {
                         if (current.isValid() && dataSet->Active() && dataSet->RecNo() != current.row() + 1)
                             dataSet->SetRecNo(current.row() + 1);
                     });
}

} // namespace r10::lookup
