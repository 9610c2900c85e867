/*
 * Keeps a table of rows in memory, filled from a query or started empty from field definitions.
 * Append and Edit work on m_editBuffer, and the rows in m_rows change only when Post moves the
 * buffer in. What is shown is m_view, a list of row numbers that RebuildView derives from the
 * master link and the index fields; m_ordered caches the index order of all rows while the master
 * moves. Changes to rows or view are finished before rowsChanged and then cursorMoved are emitted,
 * as their slots may read the dataset.
 */
#include "data/ClientDataSet.h"

#include "data/Query.h"
#include "data/ValueConversion.h"
#include "errors/Errors.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace r10::data {

namespace {

using Rows = std::vector<std::vector<QVariant>>;

// A decimal as an integer of the same order: the sign bit flips the rest of the bits of a
// negative. Zero has one key, as -0 and 0 compare equal.
qint64 orderedBits(double d)
{
    if (d == 0)
        d = 0;
    qint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Flipping all but the sign bit reverses the order of the negatives: -1.0 (BFF0...) becomes
    // C00FFF... and -2.0 (C000...) becomes BFFFFF..., which is smaller as a signed integer, as it
    // should be.
    return bits < 0 ? bits ^ std::numeric_limits<qint64>::max() : bits;
}

// Reads the index values of the ordered rows, row after row, as integers that order as the values
// compare, or says they can't be: a null, a NaN, another type, or two types in one field. A text
// reads as its rank among the field's distinct texts.
bool orderKeys(const Rows &rows, const std::vector<int> &order, const std::vector<int> &index,
               std::vector<qint64> &keys)
{
    enum class Kind
    {
        Unknown,
        Whole,
        Decimal,
        Text
    };
    const size_t width = index.size();
    std::vector<Kind> kinds(width, Kind::Unknown);
    std::vector<QHash<QString, qint64>> texts(width);
    // The keys lie flat, width of them per row: with two index fields, the second field of the
    // third row is at 2 * 2 + 1 = 5.
    keys.clear();
    keys.reserve(order.size() * width);
    for (int r : order) {
        const std::vector<QVariant> &row = rows[static_cast<size_t>(r)];
        for (size_t k = 0; k < width; ++k) {
            const QVariant &v = row[static_cast<size_t>(index[k])];
            Kind kind;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                kind = Kind::Whole;
                break;
            case QMetaType::Double:
                kind = Kind::Decimal;
                break;
            case QMetaType::QString:
                kind = Kind::Text;
                break;
            // Other types, dates among them, make the caller fall back to comparing the values
            // themselves.
            default:
                return false;
            }
            // Keys of different kinds don't order together: the whole number 2 has key 2, while
            // the decimal 1.5 has a huge one made of its bits.
            if (kinds[k] != kind && kinds[k] != Kind::Unknown)
                return false;
            kinds[k] = kind;
            if (v.isNull())
                return false;
            if (kind == Kind::Whole) {
                keys.push_back(v.toLongLong());
            } else if (kind == Kind::Decimal) {
                const double d = *static_cast<const double *>(v.constData());
                if (std::isnan(d))
                    return false;
                keys.push_back(orderedBits(d));
            } else {
                const QString &text = *static_cast<const QString *>(v.constData());
                // For now a text's key is its number in order of first appearance; the real rank
                // isn't known until all rows are read.
                auto seen = texts[k].constFind(text);
                if (seen == texts[k].constEnd())
                    seen = texts[k].insert(text, texts[k].size());
                keys.push_back(seen.value());
            }
        }
    }
    for (size_t k = 0; k < width; ++k) {
        if (kinds[k] != Kind::Text)
            continue;
        std::vector<std::pair<QString, qint64>> distinct(texts[k].keyValueBegin(), texts[k].keyValueEnd());
        std::sort(distinct.begin(), distinct.end(), [](const auto &a, const auto &b) {
            return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
        });
        // Translates first-appearance numbers into ranks. The texts B, A, B were read as 0, 1, 0;
        // sorted, A (1) comes before B (0), so rank[1] = 0 and rank[0] = 1, and the keys become 1,
        // 0, 1.
        std::vector<qint64> rank(distinct.size());
        for (size_t i = 0; i < distinct.size(); ++i)
            rank[static_cast<size_t>(distinct[i].second)] = static_cast<qint64>(i);
        // Steps by the width to touch this field's keys and no other's.
        for (size_t at = k; at < keys.size(); at += width)
            keys[at] = rank[static_cast<size_t>(keys[at])];
    }
    return true;
}

// A stable sort by the index fields, whose values are read once into integer keys:
// a sort compares each row some fifteen times, and each comparison of two variants would check
// both for null and convert them again.
template <typename Compare>
void sortByIndex(const Rows &rows, std::vector<int> &order, const std::vector<int> &index, Compare byIndex)
{
    std::vector<qint64> keys;
    // On false the keys are incomplete and go unused.
    if (!orderKeys(rows, order, index, keys)) {
        std::stable_sort(order.begin(), order.end(), byIndex);
        return;
    }
    const size_t width = index.size();
    // Positions within order are sorted, not the row numbers, because the keys are found by
    // position. With order {4, 7, 2} and keys 30, 10, 20 the positions sort to {1, 2, 0}, which
    // maps back to rows {7, 2, 4}.
    std::vector<int> position(order.size());
    for (size_t i = 0; i < position.size(); ++i)
        position[i] = static_cast<int>(i);
    std::stable_sort(position.begin(), position.end(), [&](int a, int b) {
        const qint64 *x = keys.data() + static_cast<size_t>(a) * width;
        const qint64 *y = keys.data() + static_cast<size_t>(b) * width;
        return std::lexicographical_compare(x, x + width, y, y + width);
    });
    std::vector<int> sorted(order.size());
    for (size_t i = 0; i < position.size(); ++i)
        sorted[i] = order[static_cast<size_t>(position[i])];
    order.swap(sorted);
}

} // namespace

ClientDataSet::ClientDataSet(QObject *parent) : DataSet(parent) {}

ClientDataSet::~ClientDataSet()
{
    // The links are cut here, while the members that the slots use still exist; QObject's own
    // destructor would do it only after they are gone.
    QObject::disconnect(m_masterLink);
    QObject::disconnect(m_masterRowsLink);
    QObject::disconnect(m_masterGoneLink);
}

void ClientDataSet::Open()
{
    if (Active())
        return;
    if (!m_query) {
        if (m_fieldDefs.empty())
            throw Error(QStringLiteral("Missing data provider or data packet"));
        CreateDataSet();
        return;
    }
    // The provider runs its query with the values set on it and keeps nothing open.
    m_query->Close();
    m_query->Open();
    std::vector<Column> columns;
    for (int i = 0; i < m_query->FieldCount(); ++i) {
        const Field &f = m_query->Fields(i);
        columns.push_back({f.FieldName(), f.DataType(), f.Size()});
    }
    // All rows are copied out so that the query can be closed before this dataset loads them.
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(m_query->RecordCount()));
    for (int r = 0; r < m_query->RecordCount(); ++r) {
        Row row(columns.size());
        for (int i = 0; i < m_query->FieldCount(); ++i)
            row[static_cast<size_t>(i)] = m_query->ValueAt(r, i);
        rows.push_back(std::move(row));
    }
    m_query->Close();
    // An unknown index field is the caller's mistake: say so now rather than show rows unordered.
    for (const QString &n : m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Names match trimmed and in either case, so "codigo; data" finds CODIGO and DATA. The
        // check comes before Load, so a wrong name loads nothing.
        const bool known = std::any_of(columns.begin(), columns.end(), [&](const Column &c) {
            return c.name.compare(n.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (!known)
            throw Error(QStringLiteral("Field '%1' not found").arg(n.trimmed()));
    }
    Load(std::move(columns), std::move(rows));
}

void ClientDataSet::Close()
{
    DataSet::Close();
}

void ClientDataSet::CreateDataSet()
{
    // Checked before Close, so a call without definitions leaves an open dataset as it was.
    if (m_fieldDefs.empty())
        throw Error(QStringLiteral("No fields defined. Cannot create dataset"));
    Close();
    std::vector<Column> columns;
    for (const FieldDef &d : m_fieldDefs)
        columns.push_back({d.name, d.type, d.size});
    Load(std::move(columns), {});
}

// Post throws when a required field is null; the calling operation then stops with the edit still
// pending and nothing else changed.
void ClientDataSet::CheckBrowseMode()
{
    if (State() == DataSetState::Edit || State() == DataSetState::Insert)
        Post();
}

void ClientDataSet::Append()
{
    if (!Active())
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    CheckBrowseMode();
    // The new row lives in the buffer alone until Post, so Cancel has nothing to take out of
    // m_rows.
    m_editBuffer.assign(static_cast<size_t>(FieldCount()), QVariant());
    // A detail's new row belongs to the current master row.
    if (m_master && m_master->Active() && !m_master->IsEmpty()) {
        const QStringList masterNames = m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QStringList detailNames = m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Pairs by position, then by name: with master fields "A;B" and index "X", A fills X and B
        // fills the detail's own B. RebuildView pairs them the same way, so the new row belongs to
        // the master it was added under.
        for (int k = 0; k < masterNames.size(); ++k) {
            Field *mf = m_master->FindField(masterNames.at(k));
            Field *df = FindField(k < detailNames.size() ? detailNames.at(k) : masterNames.at(k));
            if (mf && df)
                m_editBuffer[static_cast<size_t>(df->Index())] =
                    storageFromUser(df->DataType(), df->Size(), mf->Value());
        }
    }
    SetState(DataSetState::Insert);
    Q_EMIT cursorMoved();
}

void ClientDataSet::Edit()
{
    if (!Active())
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (State() == DataSetState::Edit || State() == DataSetState::Insert)
        return;
    // With no current row to change, editing means adding one.
    if (IsEmpty()) {
        Append();
        return;
    }
    // A copy: the stored row stays as it was until Post, which lets Cancel simply drop the buffer.
    m_editBuffer = m_rows[static_cast<size_t>(CurrentRowIndex())];
    SetState(DataSetState::Edit);
}

void ClientDataSet::Post()
{
    const DataSetState s = State();
    if (s != DataSetState::Edit && s != DataSetState::Insert)
        return;
    // Runs before anything is changed, so a missing value leaves state and buffer intact for the
    // user to complete.
    for (const auto &f : m_fields)
        if (f->Required() && m_editBuffer[static_cast<size_t>(f->Index())].isNull())
            throw Error(QStringLiteral("Field '%1' must have a value").arg(f->FieldName()));
    // The index in m_rows, not in the view, of the row just written: an edit overwrites in place,
    // while an insert into three rows gets index 3. It must be read before the view is refreshed,
    // since the new values may move the row.
    int keep = -1;
    if (s == DataSetState::Edit) {
        keep = CurrentRowIndex();
        m_rows[static_cast<size_t>(keep)] = std::move(m_editBuffer);
    } else {
        m_rows.push_back(std::move(m_editBuffer));
        keep = static_cast<int>(m_rows.size()) - 1;
    }
    m_editBuffer.clear();
    SetState(DataSetState::Browse);
    RefreshView(keep);
    Q_EMIT rowsChanged();
    Q_EMIT cursorMoved();
}

void ClientDataSet::Cancel()
{
    if (State() != DataSetState::Edit && State() != DataSetState::Insert)
        return;
    m_editBuffer.clear();
    SetState(DataSetState::Browse);
    Q_EMIT cursorMoved();
}

void ClientDataSet::Delete()
{
    if (!Active())
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // A row being inserted isn't in m_rows yet, so cancelling it is the whole deletion.
    if (State() == DataSetState::Insert) {
        Cancel();
        return;
    }
    // Drops a pending edit of the row about to go; in browse state it does nothing.
    Cancel();
    const int row = CurrentRowIndex();
    if (row < 0)
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Rows after the erased one move down by one, so the numbers held in m_view are stale until
    // the refresh.
    m_rows.erase(m_rows.begin() + row);
    RefreshView(-1);
    Q_EMIT rowsChanged();
    Q_EMIT cursorMoved();
}

void ClientDataSet::EmptyDataSet()
{
    if (!Active())
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    Cancel();
    m_rows.clear();
    RefreshView(-1);
    Q_EMIT rowsChanged();
    Q_EMIT cursorMoved();
}

void ClientDataSet::SetIndexFieldNames(const QString &names)
{
    // On an open dataset the names are resolved before they are stored, so if that throws, the old
    // index stays in force. On a closed one they are just kept; Open checks them against the
    // query's columns.
    if (Active())
        ResolveFields(names);
    m_indexFieldNames = names;
    if (!Active())
        return;
    CheckBrowseMode();
    RefreshView(CurrentRowIndex());
    Q_EMIT rowsChanged();
    Q_EMIT cursorMoved();
}

void ClientDataSet::SetMasterSource(DataSet *master)
{
    if (m_master == master)
        return;
    // The old master's links go first, or its moves would go on rebuilding this view.
    QObject::disconnect(m_masterLink);
    QObject::disconnect(m_masterRowsLink);
    QObject::disconnect(m_masterGoneLink);
    m_master = master;
    if (master) {
        m_masterLink = connect(master, &DataSet::cursorMoved, this, &ClientDataSet::MasterChanged);
        m_masterRowsLink = connect(master, &DataSet::rowsChanged, this, &ClientDataSet::MasterChanged);
        // A master that goes away unlinks the detail, which then shows all its rows.
        m_masterGoneLink = connect(master, &QObject::destroyed, this, [this] {
            // Cleared before relinking: destroyed is emitted from QObject's destructor, when the
            // master is no longer a DataSet, and RebuildView would otherwise call into it.
            m_master = nullptr;
            RelinkToMaster();
        });
    }
    RelinkToMaster();
}

void ClientDataSet::SetMasterFields(const QString &names)
{
    m_masterFields = names;
    RelinkToMaster();
}

// Called when the link itself changes. A pending edit is posted here, and may fail towards the
// caller, whereas MasterChanged drops it.
void ClientDataSet::RelinkToMaster()
{
    if (!Active())
        return;
    CheckBrowseMode();
    RebuildView();
    ResetCursorToFirst();
    Q_EMIT rowsChanged();
    Q_EMIT cursorMoved();
}

void ClientDataSet::MasterChanged()
{
    if (!Active())
        return;
    // A pending edit of the old master's rows is dropped: posting could fail here, inside
    // the master's move, where nobody could be told.
    Cancel();
    // Tells RebuildView that just the link values differ, so the sorted m_ordered can be used
    // again. The flag is down before the signals go out, as a slot may change rows and then needs
    // a fresh sort.
    m_masterMoving = true;
    RebuildView();
    m_masterMoving = false;
    ResetCursorToFirst();
    Q_EMIT rowsChanged();
    Q_EMIT cursorMoved();
}

void ClientDataSet::RebuildView()
{
    // Only a master's move leaves rows and index as they were.
    if (!m_masterMoving)
        m_orderedValid = false;
    // Cleared first, so that the early returns below leave the detail empty.
    m_view.clear();
    const std::vector<int> index = ResolveFields(m_indexFieldNames, true);

    const QStringList masterNames = m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<int> linkFields;
    std::vector<QVariant> linkValues;
    const bool linked = m_master && !masterNames.isEmpty();
    if (linked) {
        // A link to a closed or empty master shows no rows; without a master or master fields, all
        // rows pass.
        if (!m_master->Active() || m_master->IsEmpty())
            return;
        // The master's fields pair with the leading index fields (or, past the index, fields
        // of the same name).
        const QStringList detailNames = m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int k = 0; k < masterNames.size(); ++k) {
            Field *mf = m_master->FindField(masterNames.at(k));
            Field *df = FindField(k < detailNames.size() ? detailNames.at(k) : masterNames.at(k));
            if (!mf || !df)
                return; // a link over unknown fields shows nothing
            linkFields.push_back(df->Index());
            linkValues.push_back(mf->Value());
        }
    }
    const auto cell = [this](int row, int field) -> const QVariant & {
        return m_rows[static_cast<size_t>(row)][static_cast<size_t>(field)];
    };
    // Field by field, the first difference decides. Used when orderKeys can't turn the values into
    // integers.
    const auto byIndex = [&](int a, int b) {
        for (int f : index) {
            const int c = compareValues(cell(a, f), cell(b, f));
            if (c != 0)
                return c < 0;
        }
        return false;
    };

    // Linked over leading index fields: the rows of one master are a range of the index order.
    const bool leading = !linkFields.empty() && linkFields.size() <= index.size() &&
                         std::equal(linkFields.begin(), linkFields.end(), index.begin());
    // With index fields {2, 5}, a link over {2} or {2, 5} qualifies; a link over {5} doesn't, as
    // its rows are scattered through the order, and takes the scan below.
    if (leading) {
        if (!m_orderedValid) {
            // All rows are sorted, not just this master's, so one sort serves each later move of
            // the master.
            m_ordered.resize(m_rows.size());
            for (size_t r = 0; r < m_rows.size(); ++r)
                m_ordered[r] = static_cast<int>(r);
            sortByIndex(m_rows, m_ordered, index, byIndex);
            m_orderedValid = true;
        }
        // Negative, zero or positive as the row sorts before, within or after the current master's
        // range.
        const auto linkOrder = [&](int row) {
            for (size_t k = 0; k < linkFields.size(); ++k) {
                const int c = compareValues(cell(row, linkFields[k]), linkValues[k]);
                if (c != 0)
                    return c;
            }
            return 0;
        };
        // Two binary searches, valid because m_ordered is sorted by these same leading fields. For
        // link value 20 among 10, 20, 20, 30 the range runs from position 1 up to 3, giving two
        // rows that are already in index order.
        const auto first = std::partition_point(m_ordered.begin(), m_ordered.end(),
                                                [&](int row) { return linkOrder(row) < 0; });
        const auto last =
            std::partition_point(first, m_ordered.end(), [&](int row) { return linkOrder(row) == 0; });
        m_view.assign(first, last);
        return;
    }

    // Without link fields the inner loop doesn't run and each row is kept. Rows enter in stored
    // order, which is what shows without an index and, as the sort is stable, what orders equal
    // index values.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        bool keep = true;
        for (size_t k = 0; k < linkFields.size() && keep; ++k)
            keep = sameValue(m_rows[r][static_cast<size_t>(linkFields[k])], linkValues[k]);
        if (keep)
            m_view.push_back(static_cast<int>(r));
    }
    if (!index.empty())
        sortByIndex(m_rows, m_view, index, byIndex);
}

} // namespace r10::data
