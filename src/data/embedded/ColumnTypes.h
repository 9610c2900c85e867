#pragma once

#include "data/MapRules.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace r10::data::embedded {

// The source type of a table column from its declared (Oracle) type; std::nullopt when the
// declaration says nothing we know, and the values must decide.
std::optional<SourceColumnType> sourceTypeOfDecl(const QString &declType, int *size);

// The source type of an expression column from the values it produced (qint64, double,
// QString, QByteArray or null): numbers as unconstrained decimals, text holding only time
// stamps as dates, other text as strings.
SourceColumnType sourceTypeOfValues(const std::vector<std::vector<QVariant>> &rows, size_t column, int *size);

// 'YYYY-MM-DD HH:MM:SS' (or a bare 'YYYY-MM-DD') as a local time stamp; invalid otherwise.
QDateTime parseStoredTimestamp(const QString &text);

} // namespace r10::data::embedded
