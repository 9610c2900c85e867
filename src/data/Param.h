#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

namespace r10::data {

enum class ParamType { Unknown, Integer, Float, Date, DateTime, String, Blob };

// A named statement parameter. The kind of the bound value travels with it, so a
// Float parameter reaches the server as a floating-point number even when whole.
class Param
{
public:
    explicit Param(QString name) : m_name(std::move(name)) {}

    const QString &Name() const { return m_name; }
    ParamType DataType() const { return m_type; }
    const QVariant &Value() const { return m_value; }
    bool IsNull() const { return m_value.isNull(); }

    void SetAsInteger(qint64 v) { set(ParamType::Integer, QVariant::fromValue(v)); }
    void SetAsFloat(double v) { set(ParamType::Float, QVariant(v)); }
    void SetAsDate(const QDate &v) { set(ParamType::Date, QVariant(v)); }
    void SetAsDateTime(const QDateTime &v) { set(ParamType::DateTime, QVariant(v)); }
    void SetAsString(const QString &v) { set(ParamType::String, QVariant(v)); }
    void SetAsBlob(const QByteArray &v) { set(ParamType::Blob, QVariant(v)); }
    void Clear() { set(m_type, QVariant()); }
    // The kind follows the variant: ints → Integer, double/float → Float, QDate → Date,
    // QDateTime → DateTime, QString → String, QByteArray → Blob; anything else is refused.
    void SetValue(const QVariant &v);

private:
    void set(ParamType t, QVariant v)
    {
        m_type = t;
        m_value = std::move(v);
    }
    QString m_name;
    ParamType m_type = ParamType::Unknown;
    QVariant m_value;
};

} // namespace r10::data
