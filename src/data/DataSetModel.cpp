/*
 * Presents a DataSet to Qt's views as a flat table with one column per visible field. The model
 * answers size questions from its own copies, m_columns and m_rowsShown, which change only between
 * beginResetModel and endResetModel, while cell values are read from the data set on demand.
 * Signals of the data set drive repaints and currentRowChanged; edits go the other way, through
 * setData into a ClientDataSet.
 */
#include "data/DataSetModel.h"

#include "data/ClientDataSet.h"
#include "data/ValueConversion.h"
#include "errors/Errors.h"

namespace r10::data {

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(DataSet *dataSet)
{
    beginResetModel();
    // Without this the former data set would go on refreshing the model, and setting the same one
    // again would connect its signals twice.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &DataSet::rowsChanged, this, &DataSetModel::refresh);
        connect(dataSet, &DataSet::cursorMoved, this, [this] { Q_EMIT currentRowChanged(currentRow()); });
        // Entering or leaving an edit changes what the current row shows, not the rows.
        connect(dataSet, &DataSet::stateChanged, this, [this] {
            const int row = currentRow();
            if (row >= 0 && !m_columns.empty())
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        connect(dataSet, &QObject::destroyed, this, [this] { setDataSet(nullptr); });
    }
    m_columns = visibleFields();
    m_rowsShown = dataSet ? dataSet->RecordCount() : 0;
    endResetModel();
}

void DataSetModel::refresh()
{
    const std::vector<int> columns = visibleFields();
    const int rows = m_dataSet ? m_dataSet->RecordCount() : 0;
    // For example, columns {0, 2} and 10 rows before and after give one dataChanged from (0, 0) to
    // (9, 1); a deleted row leaves 9 rows and forces a reset.
    if (columns == m_columns && rows == m_rowsShown) {
        // Same shape: repaint in place, so views keep their scroll position, selection and editors.
        if (rows > 0 && !m_columns.empty())
            Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        if (!m_columns.empty())
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    } else {
        beginResetModel();
        m_columns = columns;
        m_rowsShown = rows;
        endResetModel();
    }
    Q_EMIT currentRowChanged(currentRow());
}

std::vector<int> DataSetModel::visibleFields() const
{
    std::vector<int> out;
    if (!m_dataSet)
        return out;
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        if (m_dataSet->Fields(i).Visible())
            out.push_back(i);
    return out;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowsShown;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

Field *DataSetModel::fieldAt(int column) const
{
    if (!m_dataSet || column < 0 || column >= static_cast<int>(m_columns.size()))
        return nullptr;
    const int field = m_columns[static_cast<size_t>(column)];
    // After a reopening with fewer fields, m_columns can still hold old indexes until rowsChanged
    // brings refresh, so the index is checked again.
    return field < m_dataSet->FieldCount() ? &m_dataSet->Fields(field) : nullptr;
}

int DataSetModel::columnOf(const QString &fieldName) const
{
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
        if (fieldAt(c)->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    Field *field = fieldAt(index.column());
    if (!field || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    // Reads by row number, so painting leaves the data set's cursor where it is; the row being
    // edited shows its unposted values.
    const QVariant value = m_dataSet->ValueAt(index.row(), field->Index());
    switch (role) {
    case Qt::DisplayRole:
        return field->DisplayTextFor(value);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        // Numbers line up on the right, as data grids show them.
        return isNumericType(field->DataType()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    Field *field = fieldAt(section);
    return field ? QVariant(field->DisplayLabel()) : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const Field *field = fieldAt(index.column());
    // setData needs the Edit and Post of ClientDataSet, so cells of another data set stay
    // read-only whatever m_editable says.
    if (m_editable && field && !field->ReadOnly() && qobject_cast<ClientDataSet *>(m_dataSet.data()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    auto *cds = qobject_cast<ClientDataSet *>(m_dataSet.data());
    Field *field = fieldAt(index.column());
    if (role != Qt::EditRole || !cds || !field || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        // Edit takes no row and works on the current one, so the cursor has to move first; that
        // move may post an edit pending elsewhere. No dataChanged is emitted here: the repaint
        // follows from the data set's signals.
        setCurrentRow(index.row());
        cds->Edit();
        field->SetValue(value);
        cds->Post();
    } catch (const Error &) {
        // A value the field refuses is not taken; the view keeps showing the stored one.
        cds->Cancel();
        return false;
    }
    return true;
}

int DataSetModel::currentRow() const
{
    // RecNo is 1-based with 0 for no current row, so both that and a missing data set give -1.
    return m_dataSet ? m_dataSet->RecNo() - 1 : -1;
}

void DataSetModel::setCurrentRow(int row)
{
    // Skipping the current row keeps a pending edit open, since SetRecNo would call
    // CheckBrowseMode, and stops a view that answers currentRowChanged by calling back here from
    // looping.
    if (m_dataSet && row != currentRow())
        m_dataSet->SetRecNo(row + 1);
}

} // namespace r10::data
