#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <ostream>
#include <sqlite3.h>
#include <vector>

// Readable failure messages for rows of text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace r10::data {
class Connection;
class Query;
} // namespace r10::data

namespace corpus {

// A row as text, one cell per column, so rows from the product's datasets and from plain
// SQLite compare directly. Numbers lose their storage type, dates read 'yyyy-MM-dd hh:mm:ss'
// and an empty text is null, as Oracle holds it.
using Row = QStringList;
using Rows = std::vector<Row>;

inline const QString kNull = QStringLiteral("<null>");

QString canonical(const QVariant &v);
QString canonicalNumber(double d);

// A plain SQLite handle on the same file, with the host's routines loaded so expectations may
// call them by name; never goes through the statement adapter.
class RawDb
{
public:
    explicit RawDb(const QString &path);
    ~RawDb();
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    void exec(const QString &sql);
    Rows rows(const QString &sql, const QVariantList &binds = {});
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// How the product's connection names the test database: "sqlite:" (the embedded engine), or
// what R10_TEST_SERVER_PREFIX says, so the same tests run the product through Qt SQL
// ("qtsql-sqlite:").
QString serverPrefix();

// Where the host database extension lives for the test binaries.
QString hostExtensionPath();

// The statement's rows, the named columns only (all when empty), in the order fetched.
Rows fetch(r10::data::Query &query, const QStringList &columns = {});

// Rows sorted, for statements whose order is not defined (or ties).
Rows sorted(Rows rows);

// Prints rows for a failing comparison.
std::string show(const Rows &rows);

} // namespace corpus
