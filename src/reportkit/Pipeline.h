#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace r10::data {
class DataSet;
}

namespace r10::reportkit {

// What a report walks: the visible rows of a dataset and the current row's values. Moving the
// cursor moves the dataset's, so band events and master/detail links see the printing row.
class Pipeline
{
public:
    virtual ~Pipeline() = default;
    virtual int RecordCount() const = 0;
    virtual void MoveTo(int row) = 0; // 0-based
    virtual QVariant FieldValue(const QString &field) const = 0;
    virtual QVariant FieldValueAt(int row, const QString &field) const = 0;
};

using PipelinePtr = std::shared_ptr<Pipeline>;

// The pipeline of a dataset; the dataset must outlive the report's use of it.
PipelinePtr pipelineOver(data::DataSet &dataSet);

} // namespace r10::reportkit
