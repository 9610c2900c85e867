/*
 * Keeps fetched rows in m_rows and shows them through m_view, a list of row indexes that m_cursor
 * points into. Load fills all three and sets the state to Browse; the navigation methods then move
 * the cursor, calling CheckBrowseMode beforehand so that a derived class can deal with a pending
 * edit. Reads and writes of the current row go through m_editBuffer while the state is Edit or
 * Insert. Signals and callbacks come after the cursor and its flags are updated, so handlers see a
 * consistent position.
 */
#include "data/DataSet.h"

#include "data/ValueConversion.h"
#include "errors/Errors.h"

#include <algorithm>

namespace r10::data {

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

// The Field objects stay, so references to them outlive a close and Load can reuse them. An edit
// still in the buffer is dropped here, not posted.
void DataSet::Close()
{
    if (!Active())
        return;
    m_rows.clear();
    m_view.clear();
    m_editBuffer.clear();
    m_cursor = -1;
    m_eof = m_bof = true;
    SetState(DataSetState::Inactive);
    Q_EMIT rowsChanged();
    Q_EMIT cursorMoved();
}

void DataSet::Load(std::vector<Column> columns, std::vector<Row> rows)
{
    // Field objects of the same name survive a reopening, with their display settings,
    // so references taken before the reopening stay good.
    std::vector<std::unique_ptr<Field>> old = std::move(m_fields);
    m_fields.clear();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const Column &c = columns[static_cast<size_t>(i)];
        // A reused field leaves a null pointer in old, hence the test of f; a second column of the
        // same name therefore gets a new Field. Fields without a matching column are destroyed
        // with old when Load returns, and references to them end there.
        auto it = std::find_if(old.begin(), old.end(), [&](const std::unique_ptr<Field> &f) {
            return f && f->FieldName().compare(c.name, Qt::CaseInsensitive) == 0;
        });
        std::unique_ptr<Field> field;
        if (it != old.end()) {
            field = std::move(*it);
            field->m_index = i;
            field->m_name = c.name;
            field->m_type = c.type;
            field->m_size = c.size;
        } else {
            field = std::make_unique<Field>(*this, i, c.name, c.type, c.size);
        }
        m_fields.push_back(std::move(field));
    }
    for (Row &row : rows) {
        // Pads short rows with null values and cuts long ones, so a field index is valid in every
        // row.
        row.resize(columns.size());
        for (size_t i = 0; i < columns.size(); ++i)
            row[i] = storageFromEngine(columns[i].type, row[i]);
    }
    m_rows = std::move(rows);
    m_editBuffer.clear();
    // Set directly, not through SetState, because stateChanged must wait until the view and cursor
    // below match the new rows.
    m_state = DataSetState::Browse;
    RebuildView();
    m_cursor = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    Q_EMIT stateChanged();
    Q_EMIT rowsChanged();
    Q_EMIT cursorMoved();
    if (AfterOpen)
        AfterOpen(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

void DataSet::SetState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged();
}

void DataSet::RebuildView()
{
    m_view.resize(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_view[i] = static_cast<int>(i);
}

// Emits no signal itself. When keepRow is negative or no longer visible, the cursor keeps its
// position, clamped to the view: with the cursor at 4 and four rows left, it becomes 3.
void DataSet::RefreshView(int keepRow)
{
    const int oldCursor = m_cursor;
    RebuildView();
    if (m_view.empty()) {
        m_cursor = -1;
        m_bof = m_eof = true;
        return;
    }
    auto it = std::find(m_view.begin(), m_view.end(), keepRow);
    if (keepRow >= 0 && it != m_view.end())
        m_cursor = static_cast<int>(it - m_view.begin());
    else
        m_cursor = std::clamp(oldCursor, 0, static_cast<int>(m_view.size()) - 1);
    m_bof = m_eof = false;
}

void DataSet::ResetCursorToFirst()
{
    m_cursor = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
}

int DataSet::CurrentRowIndex() const
{
    if (m_cursor < 0 || m_cursor >= static_cast<int>(m_view.size()))
        return -1;
    return m_view[static_cast<size_t>(m_cursor)];
}

// AfterScroll runs even when the cursor stays put, as when Next on the last row only sets m_eof.
void DataSet::NotifyScroll(bool moved)
{
    if (moved)
        Q_EMIT cursorMoved();
    if (AfterScroll)
        AfterScroll(*this);
}

void DataSet::ScrollTo(int visibleIndex)
{
    if (visibleIndex < 0 || visibleIndex >= static_cast<int>(m_view.size()))
        return;
    CheckBrowseMode();
    const bool moved = visibleIndex != m_cursor;
    m_cursor = visibleIndex;
    m_bof = m_eof = false;
    NotifyScroll(moved);
}

void DataSet::First()
{
    CheckBrowseMode();
    m_cursor = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    NotifyScroll(true);
}

void DataSet::Last()
{
    CheckBrowseMode();
    m_cursor = static_cast<int>(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
    NotifyScroll(true);
}

void DataSet::Next()
{
    CheckBrowseMode();
    if (m_eof)
        return;
    m_bof = false;
    bool moved = false;
    if (m_cursor + 1 < static_cast<int>(m_view.size())) {
        ++m_cursor;
        moved = true;
    } else {
        // The cursor stays on the last row and only the flag changes. With three rows, the first
        // two calls after First reach rows 2 and 3 and the third sets m_eof, so a loop until Eof
        // handles each row once.
        m_eof = true;
    }
    NotifyScroll(moved);
}

void DataSet::Prior()
{
    CheckBrowseMode();
    if (m_bof)
        return;
    m_eof = false;
    bool moved = false;
    if (m_cursor > 0) {
        --m_cursor;
        moved = true;
    } else {
        m_bof = true;
    }
    NotifyScroll(moved);
}

bool DataSet::Eof() const
{
    return m_eof;
}

bool DataSet::Bof() const
{
    return m_bof;
}

int DataSet::RecordCount() const
{
    return static_cast<int>(m_view.size());
}

int DataSet::RecNo() const
{
    return m_cursor + 1;
}

void DataSet::SetRecNo(int recNo)
{
    // RecNo 0 or one past the end becomes an index that ScrollTo ignores, leaving cursor and
    // pending edit alone.
    ScrollTo(recNo - 1);
}

namespace {

bool keyMatches(const Field &field, const QVariant &stored, const QVariant &key, LocateOptions options)
{
    // A null key finds only null values, and a null value matches no other key.
    if (key.isNull() || !key.isValid())
        return stored.isNull();
    if (stored.isNull())
        return false;
    // The options count for text only: with loPartialKey the key "Ab" finds "Abc", and "abc" too
    // when loCaseInsensitive is added.
    if (field.DataType() == FieldType::String || stored.typeId() == QMetaType::QString) {
        const QString value = stored.toString();
        const QString wanted = key.toString();
        const Qt::CaseSensitivity cs =
            (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (options & loPartialKey)
            return value.startsWith(wanted, cs);
        return value.compare(wanted, cs) == 0;
    }
    try {
        return sameValue(stored, storageFromUser(field.DataType(), field.Size(), key));
    } catch (const ConversionError &) {
        return false; // a key of another kind matches nothing
    }
}

} // namespace

bool DataSet::Locate(const QString &keyFields, const QVariantList &values, LocateOptions options)
{
    CheckBrowseMode();
    const std::vector<int> fields = ResolveFields(keyFields);
    if (fields.size() != static_cast<size_t>(values.size()))
        throw Error(QStringLiteral("Locate needs one value per key field (%1)").arg(keyFields));
    // Searches the visible rows from the top, not from the cursor, and takes the first match.
    // Without a match the cursor and flags stay as they are.
    for (size_t v = 0; v < m_view.size(); ++v) {
        const Row &row = m_rows[static_cast<size_t>(m_view[v])];
        bool all = true;
        for (size_t k = 0; k < fields.size() && all; ++k)
            all = keyMatches(*m_fields[static_cast<size_t>(fields[k])], row[static_cast<size_t>(fields[k])],
                             values[static_cast<int>(k)], options);
        if (all) {
            const bool moved = static_cast<int>(v) != m_cursor;
            m_cursor = static_cast<int>(v);
            m_bof = m_eof = false;
            NotifyScroll(moved);
            return true;
        }
    }
    return false;
}

Field &DataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw Error(QStringLiteral("Field index out of range: %1").arg(index));
    return *m_fields[static_cast<size_t>(index)];
}

Field *DataSet::FindField(const QString &name) const
{
    const QString wanted = name.trimmed();
    // Looked up for every printed value: names of another length are passed over unread.
    for (const auto &f : m_fields)
        if (f->FieldName().size() == wanted.size() && f->FieldName().compare(wanted, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field &DataSet::FieldByName(const QString &name) const
{
    if (Field *f = FindField(name))
        return *f;
    throw Error(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList DataSet::FieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f->FieldName();
    return names;
}

// Keeps the order of the list and skips blank entries. A lenient call can return fewer indexes
// than names, so results then no longer pair up with the list by position.
std::vector<int> DataSet::ResolveFields(const QString &names, bool lenient) const
{
    std::vector<int> out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (n.trimmed().isEmpty())
            continue;
        if (lenient) {
            if (Field *f = FindField(n))
                out.push_back(f->Index());
        } else {
            out.push_back(FieldByName(n.trimmed()).Index());
        }
    }
    return out;
}

QVariant DataSet::CurrentValue(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= FieldCount())
        return QVariant();
    // In these states the buffer must hold one value per field, because the field index goes
    // straight into it.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_editBuffer[static_cast<size_t>(fieldIndex)];
    const int row = CurrentRowIndex();
    return row < 0 ? QVariant() : m_rows[static_cast<size_t>(row)][static_cast<size_t>(fieldIndex)];
}

void DataSet::SetCurrentValue(int fieldIndex, const QVariant &v)
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw Error(QStringLiteral("Dataset not in edit or insert mode"));
    const Field &f = Fields(fieldIndex);
    if (f.ReadOnly())
        throw Error(QStringLiteral("Field '%1' cannot be modified").arg(f.FieldName()));
    // Converted to the field's storage form first; if that throws, the buffer keeps its old value.
    m_editBuffer[static_cast<size_t>(fieldIndex)] = storageFromUser(f.DataType(), f.Size(), v);
}

QVariant DataSet::ValueAt(int visibleRow, int fieldIndex) const
{
    if (visibleRow < 0 || visibleRow >= RecordCount() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return QVariant();
    // Only Edit replaces a visible row with the buffer; during Insert each visible row still shows
    // its stored values.
    if (m_state == DataSetState::Edit && visibleRow == m_cursor)
        return m_editBuffer[static_cast<size_t>(fieldIndex)];
    return m_rows[static_cast<size_t>(m_view[static_cast<size_t>(visibleRow)])]
                 [static_cast<size_t>(fieldIndex)];
}

} // namespace r10::data
