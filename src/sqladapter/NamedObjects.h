#pragma once

#include <QString>
#include <vector>

namespace r10::data::oracle {

// What a statement does with an object of the host's database.
enum class ObjectUse
{
    Read,
    Insert,
    Delete,
    Update,
    Execute
};

struct NamedObject
{
    QString
        name; // as the statement names it, upper case: "VELTO_PEC.LOTE_ABATE", "VELTO.PKG_VELTO.GET_EMPRESA"
    ObjectUse use;
};

// Every object of the host's schemas that one Oracle statement reads, writes or calls, each
// (name, use) once, ordered by name. A role is no object: SET ROLE names none (and its text,
// which holds a password, is not parsed). Throws UnsupportedStatement for a statement the
// adapter cannot read.
std::vector<NamedObject> namedObjects(const QString &oracleSql);

// The object a grant names for it: a table or standalone routine itself, a packaged routine's
// package ("VELTO.PKG_VELTO.GET_EMPRESA" -> "VELTO.PKG_VELTO").
QString grantedObject(const QString &name);

} // namespace r10::data::oracle
