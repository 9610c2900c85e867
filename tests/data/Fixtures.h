#pragma once

#include "data/ClientDataSet.h"
#include "data/MapRules.h"

#include <memory>
#include <vector>

namespace r10::data::testing {

// An in-memory dataset with the given fields and rows, active, on its first row.
inline std::unique_ptr<ClientDataSet> makeDataSet(const std::vector<FieldDef> &defs,
                                                  const std::vector<QVariantList> &rows)
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->FieldDefs() = defs;
    ds->CreateDataSet();
    for (const QVariantList &row : rows) {
        ds->Append();
        for (int i = 0; i < row.size(); ++i)
            ds->Fields(i).SetValue(row.at(i));
        ds->Post();
    }
    ds->First();
    return ds;
}

// The session's rules: fractional decimals as doubles, whole numbers by width, date-times as stamps.
inline std::vector<MapRule> sessionRules()
{
    return {
        {SourceType::FmtBCD, 0, 38, 1, 38, FieldType::Double},
        {SourceType::BCD, 0, 2, 0, 0, FieldType::SByte},
        {SourceType::BCD, 3, 4, 0, 0, FieldType::Int16},
        {SourceType::BCD, 5, 8, 0, 0, FieldType::Int32},
        {SourceType::DateTime, std::nullopt, std::nullopt, std::nullopt, std::nullopt, FieldType::DateTime},
    };
}

// The values of one field over the visible rows, walking the cursor.
inline QStringList column(DataSet &ds, const QString &field)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field).AsString();
    return out;
}

} // namespace r10::data::testing

#include <QByteArray>

namespace r10::data::testing {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace r10::data::testing
