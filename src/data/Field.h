#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace r10::data {

class DataSet;

// Logical field types after the connection's data-type map rules have been applied.
enum class FieldType {
    Unknown,
    SByte,    // whole numbers of up to 2 digits
    Int16,    // 3 to 4 digits
    Int32,    // 5 to 8 digits
    Int64,    // wider whole numbers
    Double,   // decimals with a fractional part, and computed numbers
    String,
    DateTime, // every date/date-time value arrives as a time stamp
    Blob,
    Boolean
};

// Provider flags of a field: which fields updates write and which locate the row.
enum ProviderFlag : unsigned { pfInUpdate = 1u, pfInWhere = 2u, pfInKey = 4u, pfHidden = 8u };
using ProviderFlags = unsigned;

// One column of a dataset. Reads and writes go to the dataset's current record.
class Field
{
public:
    Field(DataSet &owner, int index, QString name, FieldType type, int size);

    const QString &FieldName() const { return m_name; }
    FieldType DataType() const { return m_type; }
    int Size() const { return m_size; }
    int Index() const { return m_index; }
    DataSet &Owner() const { return *m_owner; }

    bool IsNull() const;
    QVariant Value() const;                // QVariant() when null
    QString AsString() const;              // numbers in the library's number format, dates by short date format
    double AsFloat() const;                // null → 0
    int AsInteger() const;                 // null → 0; throws ConversionError for non-integer text
    qint64 AsLargeInt() const;
    QDateTime AsDateTime() const;          // null → invalid
    QByteArray AsBytes() const;
    bool AsBoolean() const;
    QString DisplayText() const;           // DisplayFormat applied; null → ""
    // The same conversions for a value of this field taken from any row (grids, report pipelines).
    QString TextFor(const QVariant &value) const;
    QString DisplayTextFor(const QVariant &value) const;

    // Writes need the owner in insert or edit state (in-memory datasets).
    void SetValue(const QVariant &v);
    void SetAsString(const QString &v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsInteger(qint64 v) { SetValue(v); }
    void SetAsDateTime(const QDateTime &v) { SetValue(v); }
    void Clear() { SetValue(QVariant()); }

    // Display and provider properties.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void SetDisplayLabel(const QString &s) { m_displayLabel = s; }
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &f) { m_displayFormat = f; }
    int DisplayWidth() const { return m_displayWidth; }
    void SetDisplayWidth(int w) { m_displayWidth = w; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool v) { m_readOnly = v; }
    bool Required() const { return m_required; }
    void SetRequired(bool v) { m_required = v; }
    ProviderFlags GetProviderFlags() const { return m_providerFlags; }
    void SetProviderFlags(ProviderFlags f) { m_providerFlags = f; }

private:
    friend class DataSet; // reopening keeps a field object and its display settings, with a new shape

    DataSet *m_owner;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    QString m_displayLabel;
    QString m_displayFormat;
    int m_displayWidth = 0;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    ProviderFlags m_providerFlags = pfInUpdate | pfInWhere;
};

} // namespace r10::data
