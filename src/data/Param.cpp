/*
 * Turns a QVariant into a parameter's kind and value in one step, so code holding untyped values
 * binds as the SetAs methods would.
 */
#include "data/Param.h"

#include "errors/Errors.h"

namespace r10::data {

void Param::SetValue(const QVariant &v)
{
    // An invalid variant has no type to follow: Clear drops the value and keeps the kind set
    // before.
    if (!v.isValid()) {
        Clear();
        return;
    }
    // A null that still has a type sets the kind and leaves the value null. A refused type, bool
    // among them, throws before set runs, so the parameter keeps what it held.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::ULong:
        set(ParamType::Integer, v.isNull() ? QVariant() : QVariant::fromValue(v.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        set(ParamType::Float, v.isNull() ? QVariant() : QVariant(v.toDouble()));
        return;
    case QMetaType::QDate:
        set(ParamType::Date, v);
        return;
    case QMetaType::QDateTime:
        set(ParamType::DateTime, v);
        return;
    case QMetaType::QString:
        set(ParamType::String, v);
        return;
    case QMetaType::QByteArray:
        set(ParamType::Blob, v);
        return;
    default:
        throw Error(QStringLiteral("Parameter '%1': values of type %2 cannot be bound")
                        .arg(m_name, QString::fromLatin1(v.typeName())));
    }
}

} // namespace r10::data
