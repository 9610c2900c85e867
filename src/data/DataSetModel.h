#pragma once

#include "data/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

namespace r10::data {

// A dataset as a table for grids: one column per visible field (fields with Visible() false
// are left out), cells in the field's display text, headers from DisplayLabel. Follows the
// dataset's signals; currentRow() is the dataset's cursor.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet = nullptr, QObject *parent = nullptr);

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_dataSet.data(); }

    // Cells of fields that are not read-only take edits (EditRole), posted at once. Off by default.
    void setEditable(bool on) { m_editable = on; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    Field *fieldAt(int column) const;             // nullptr outside the columns
    int columnOf(const QString &fieldName) const; // -1 when the field is not shown
    int currentRow() const;                       // -1 when there is no row
    void setCurrentRow(int row);                  // moves the dataset's cursor

    // Re-reads which fields are shown (after Visible or DisplayLabel changed).
    void refresh();

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    std::vector<int> visibleFields() const;

    QPointer<DataSet> m_dataSet;
    std::vector<int> m_columns; // field indexes, in field order
    int m_rowsShown = 0;        // row count the views were last told about
    bool m_editable = false;
};

} // namespace r10::data
