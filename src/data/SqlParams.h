#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace r10::data {

// One ":NAME" marker in a statement's text.
struct ParamMarker
{
    QString name; // as written, without the colon
    int offset;   // of the colon
    int length;   // colon included
};

// Every ":NAME" marker outside '...' literals, "..." identifiers and -- or /* */ comments.
// ":=" and "::" are not markers; a name starts with a letter or '_' and goes on with
// letters, digits, '_', '$' and '#'.
std::vector<ParamMarker> scanParamMarkers(const QString &sql);

// Distinct names in order of first appearance, compared without regard to case; the first
// spelling is kept.
QStringList scanParamNames(const QString &sql);

} // namespace r10::data
