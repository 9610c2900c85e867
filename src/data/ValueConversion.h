#pragma once

#include "data/Field.h"

#include <QVariant>

// How values are held in a dataset's rows, and how they compare. Rows hold one storage type
// per field type: int (8/16/32-bit), qint64, double, QString, QDateTime, QByteArray, bool.
namespace r10::data {

bool isNumericType(FieldType t);
bool isIntegerType(FieldType t);

// A value from an engine (C-locale text, qint64, double, QDate/QDateTime, bytes) in the
// field's storage type. Values that do not convert stay as they came.
QVariant storageFromEngine(FieldType t, const QVariant &v);

// A value assigned by code, converted like the platform's field setters: text in the
// library's number and date formats; strings are cut to the field's size. Throws ConversionError.
QVariant storageFromUser(FieldType t, int size, const QVariant &v);

// Order of two stored values: null before anything, numbers by value, dates by time, text by code points.
int compareValues(const QVariant &a, const QVariant &b);

// Equality used by master/detail links and Locate (numbers compare by value whatever their width).
bool sameValue(const QVariant &a, const QVariant &b);

} // namespace r10::data
