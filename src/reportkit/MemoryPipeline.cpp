/*
 * Looks up values in rows held in memory, by field name and row number. Both readers go through
 * FieldValueAt, which finds the column first.
 */
#include "reportkit/MemoryPipeline.h"

#include "errors/Errors.h"

namespace r10::reportkit {

MemoryPipeline::MemoryPipeline(QStringList fields, std::vector<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

// Ignores case; of two fields with the same name the first wins.
int MemoryPipeline::column(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw Error(QStringLiteral("Field '%1' not found").arg(field));
}

QVariant MemoryPipeline::FieldValue(const QString &field) const
{
    return FieldValueAt(m_current, field);
}

QVariant MemoryPipeline::FieldValueAt(int row, const QString &field) const
{
    // Before the row check, so an unknown field throws even without rows.
    const int col = column(field);
    if (row < 0 || row >= RecordCount())
        return {};
    const QVariantList &values = m_rows[static_cast<size_t>(row)];
    // A row may be shorter than the field list; its missing cells read as invalid variants.
    return col < values.size() ? values[col] : QVariant();
}

} // namespace r10::reportkit
