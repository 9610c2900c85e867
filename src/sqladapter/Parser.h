#pragma once

#include "sqladapter/Ast.h"
#include "sqladapter/Tokenizer.h"

#include <utility>

namespace r10::data::oracle {

// One statement of the shapes the product sends, as a tree.
struct Statement
{
    enum class Kind
    {
        Select,
        Insert,
        Delete,
        Update,
        Call
    };
    Kind kind = Kind::Select;
    QueryPtr query;                                // Select; Insert ... SELECT
    Name table;                                    // Insert / Delete / Update target; Call: the routine
    QString alias;                                 // Delete / Update target alias
    QStringList columns;                           // Insert column list
    std::vector<ExprPtr> values;                   // Insert VALUES; Call arguments
    std::vector<std::pair<QString, ExprPtr>> sets; // Update
    ExprPtr where;                                 // Delete / Update
    QStringList binds;                             // distinct bind names (upper case) in order of appearance
};

// Host schemas: a dotted name that starts with one of these and is not a table alias in
// scope is a routine of the host database.
bool isKnownSchema(const QString &upperName);

// Parses a query, INSERT, DELETE, UPDATE or "BEGIN routine[(args)]; END;" block.
// Throws UnsupportedStatement for anything else.
Statement parseStatement(const QString &sql);

} // namespace r10::data::oracle
