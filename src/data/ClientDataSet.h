#pragma once

#include "data/DataSet.h"

#include <QPointer>

namespace r10::data {

class Query;

struct FieldDef
{
    QString name;
    FieldType type;
    int size = 0;
};

// Every row of its query in memory, with index order, master/detail link and edits.
// The provider and data source of the original platform collapse into this class.
class ClientDataSet : public DataSet
{
    Q_OBJECT
public:
    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // The query whose rows Open fetches (the provider's data set). Not owned.
    void SetProviderQuery(Query *q) { m_query = q; }
    Query *ProviderQuery() const { return m_query; }

    void Open() override; // from the query; or, with field defs and no query, an empty in-memory set
    void Close() override;

    // In-memory datasets.
    std::vector<FieldDef> &FieldDefs() { return m_fieldDefs; }
    void CreateDataSet(); // builds fields from FieldDefs, empty, active
    void Append();
    void Insert() { Append(); }
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void EmptyDataSet();

    // Ascending order over one or more fields separated by ';'.
    void SetIndexFieldNames(const QString &names);
    const QString &IndexFieldNames() const { return m_indexFieldNames; }

    // Master/detail: only rows whose first IndexFieldNames fields equal the master's
    // MasterFields on the master's current row are visible; follows the master's cursor.
    void SetMasterSource(DataSet *master);
    DataSet *MasterSource() const { return m_master.data(); }
    void SetMasterFields(const QString &names);
    const QString &MasterFields() const { return m_masterFields; }

protected:
    void RebuildView() override;
    void CheckBrowseMode() override;

private:
    void MasterChanged();
    void RelinkToMaster();
    QMetaObject::Connection m_masterRowsLink;
    QMetaObject::Connection m_masterGoneLink;

    Query *m_query = nullptr;
    std::vector<FieldDef> m_fieldDefs;
    QString m_indexFieldNames;
    QPointer<DataSet> m_master;
    QString m_masterFields;
    QMetaObject::Connection m_masterLink;

    // Every row in index order, kept while neither rows nor index change, so that following
    // the master finds its range by search instead of a pass over all rows.
    std::vector<int> m_ordered;
    bool m_orderedValid = false;
    bool m_masterMoving = false;
};

} // namespace r10::data
