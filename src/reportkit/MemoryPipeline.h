/*
 * Declares a pipeline that owns its rows and keeps a current row, which MoveTo sets and FieldValue
 * reads.
 */
#pragma once

#include "reportkit/Pipeline.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace r10::reportkit {

// Rows held by the pipeline itself: synthetic reports, tools and benchmarks.
class MemoryPipeline final : public Pipeline
{
public:
    explicit MemoryPipeline(QStringList fields, std::vector<QVariantList> rows = {});

    void AddRow(QVariantList row) { m_rows.push_back(std::move(row)); }
    int Current() const { return m_current; }

    int RecordCount() const override { return static_cast<int>(m_rows.size()); }
    // Takes any number unchecked: outside the rows, FieldValue returns an invalid variant instead
    // of failing.
    void MoveTo(int row) override { m_current = row; }
    QVariant FieldValue(const QString &field) const override;
    QVariant FieldValueAt(int row, const QString &field) const override;

private:
    // Index of the field in m_fields, which is also its index in each row; throws when there is
    // none.
    int column(const QString &field) const;

    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    int m_current = 0;
};

} // namespace r10::reportkit
