/*
 * Lets a report read a data set through the Pipeline interface, turning its 0-based rows into the
 * set's 1-based record numbers; the set is only referenced, so it must outlive the pipeline.
 */
#include "data/DataSet.h"
#include "data/Field.h"
#include "reportkit/Pipeline.h"

namespace r10::reportkit {

namespace {

class DataSetPipeline final : public Pipeline
{
public:
    explicit DataSetPipeline(data::DataSet &ds) : m_ds(ds) {}

    int RecordCount() const override { return m_ds.Active() ? m_ds.RecordCount() : 0; }
    void MoveTo(int row) override { m_ds.SetRecNo(row + 1); }
    QVariant FieldValue(const QString &field) const override
    {
        // A closed or empty set reads as an invalid QVariant, which formatValue prints as blank.
        if (!m_ds.Active() || m_ds.IsEmpty())
            return {};
        return m_ds.FieldByName(field).Value();
    }
    QVariant FieldValueAt(int row, const QString &field) const override
    {
        return m_ds.ValueAt(row, m_ds.FieldByName(field).Index());
    }

private:
    data::DataSet &m_ds;
};

} // namespace

PipelinePtr pipelineOver(data::DataSet &dataSet)
{
    return std::make_shared<DataSetPipeline>(dataSet);
}

} // namespace r10::reportkit
