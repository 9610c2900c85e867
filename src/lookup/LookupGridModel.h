#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <functional>

class QTableView;

namespace r10::data {
class ClientDataSet;
}

namespace r10::lookup {

// The lookup grids' view of the dialog's in-memory rows. Each grid column is bound to a
// field by name (an empty name shows nothing); one column may be the tick box, holding 1
// when ticked and 0 when not. Ticking edits and posts the row in memory only.
class LookupGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LookupGridModel(r10::data::ClientDataSet *dataSet, QObject *parent = nullptr);

    // Column bindings and captions; captions default to the bound field's name.
    void SetColumnCount(int count);
    void SetBindings(const QStringList &fieldNames);
    void Bind(int column, const QString &fieldName);
    QString Binding(int column) const;
    const QStringList &Bindings() const { return m_bindings; }
    void SetCaption(int column, const QString &caption);
    void SetTickColumn(int column) { m_tickColumn = column; }

    // Text and background of every data cell of a row, asked for at paint time.
    std::function<void(int row, bool current, QColor &text, QColor &background)> CustomDrawCell;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The display text of one value of a row, as the dataset's fields show it.
    QString DisplayText(int row, const QString &fieldName) const;

private:
    void OnRowsChanged();
    void OnCursorMoved();
    int FieldIndex(int column) const;

    QPointer<r10::data::ClientDataSet> m_dataSet;
    QStringList m_bindings;
    QStringList m_captions;
    QList<bool> m_captionSet;
    int m_tickColumn = -1;
    int m_rows = 0;
    int m_currentRow = -1;
};

// How a view shows the dataset's current row: selected by the view, or only made current
// (when the model's own colours paint it, a selection would paint over them).
enum class CursorLink
{
    SelectRow,
    CurrentOnly
};

// Keeps a view's current row and the dataset's cursor in step, both ways.
void LinkCursor(QTableView *view, r10::data::ClientDataSet *dataSet, CursorLink link = CursorLink::SelectRow);

} // namespace r10::lookup
