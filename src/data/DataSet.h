#pragma once

#include "data/Field.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace r10::data {

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum LocateOption : unsigned { loCaseInsensitive = 1u, loPartialKey = 2u };
using LocateOptions = unsigned;

// Rows held in memory with a cursor over them (the visible rows: an index order and,
// for a detail, only the current master's rows). Query and ClientDataSet build on it.
class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    virtual void Open() = 0;
    virtual void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    DataSetState State() const { return m_state; }

    // Cursor over the visible rows. RecNo is 1-based; 0 when empty.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    int RecNo() const;
    void SetRecNo(int recNo);

    // KeyFields separated by ';'; values in the same order.
    bool Locate(const QString &keyFields, const QVariantList &values, LocateOptions options = 0);

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    Field &Fields(int index) const;
    Field &FieldByName(const QString &name) const; // case-insensitive; throws "Field '%s' not found"
    Field *FindField(const QString &name) const;   // case-insensitive; nullptr when absent
    QStringList FieldNames() const;

    // Value of the current visible row; for Field's use.
    QVariant CurrentValue(int fieldIndex) const;
    void SetCurrentValue(int fieldIndex, const QVariant &v);
    // Value of an arbitrary visible row (0-based), for grids and report pipelines.
    QVariant ValueAt(int visibleRow, int fieldIndex) const;

    std::function<void(DataSet &)> AfterOpen;
    std::function<void(DataSet &)> AfterScroll;

Q_SIGNALS:
    void cursorMoved();   // the current row changed
    void rowsChanged();   // the set of visible rows or their values changed (open, close, post, filter)
    void stateChanged();

private:
    void NotifyScroll(bool moved);

protected:
    struct Column
    {
        QString name;
        FieldType type;
        int size;
    };
    using Row = std::vector<QVariant>;

    // Replaces the structure and rows; called by Open implementations.
    void Load(std::vector<Column> columns, std::vector<Row> rows);
    void SetState(DataSetState s);
    // Rebuilds the visible row list (ordering, master range) and keeps the cursor sane.
    virtual void RebuildView();
    void ScrollTo(int visibleIndex);
    // Posts a pending edit before the cursor moves; datasets that edit override it.
    virtual void CheckBrowseMode() {}
    // Rebuilds the view keeping the given row (index into m_rows) current when it stays visible.
    void RefreshView(int keepRow);
    // Moves to the first visible row without running AfterScroll (a master moved).
    void ResetCursorToFirst();
    // Field indexes of a ';'-separated list; unknown names throw, or are left out when lenient.
    std::vector<int> ResolveFields(const QString &names, bool lenient = false) const;
    int CurrentRowIndex() const; // index into m_rows of the current row; -1 when none

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<Row> m_rows;          // every fetched or appended row
    std::vector<int> m_view;          // visible rows, as indexes into m_rows, in display order
    int m_cursor = -1;                // index into m_view
    bool m_eof = true;
    bool m_bof = true;
    DataSetState m_state = DataSetState::Inactive;
    Row m_editBuffer;                 // edit/insert buffer
};

} // namespace r10::data
