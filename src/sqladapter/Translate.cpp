/*
 * Turns one Oracle statement into SQLite text. translate looks in a process-wide cache first and
 * on a miss calls translateUncached, which handles SET ROLE by pattern and sends everything else
 * through the parser and then the emitter. Statements that carry a password go round the cache in
 * both directions.
 */
#include "sqladapter/EmbeddedProtocol.h"
#include "sqladapter/Emitter.h"
#include "sqladapter/Parser.h"
#include "sqladapter/TranslationCache.h"
#include "sqladapter/Unsupported.h"

#include <QRegularExpression>
#include <atomic>

namespace r10::data::oracle {

namespace {

// Starts at 1 because translate uses 0 as the cache key for "no catalog".
std::atomic<quint64> nextCatalogId{1};

// SET ROLE is matched on the raw text so the password never passes through the tokenizer,
// whose messages quote what they refuse.
std::optional<Translation> setRole(const QString &sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SET\\s+ROLE\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!head.match(sql).hasMatch())
        return std::nullopt;
    static const QRegularExpression full(
        QStringLiteral("^\\s*SET\\s+ROLE\\s+([A-Za-z][A-Za-z0-9_$#]*)\\s+IDENTIFIED\\s+BY\\s+"
                       "(?:\"([^\"]+)\"|([^\\s\";]+))\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = full.match(sql);
    if (!m.hasMatch())
        refuse(QStringLiteral("SET ROLE other than 'SET ROLE role IDENTIFIED BY password'"), 0);
    // Group 2 is the password in double quotes, group 3 the bare one; only one of them can have
    // matched.
    QString password = m.capturedLength(2) ? m.captured(2) : m.captured(3);
    // The password lands in a single-quoted SQLite literal, so its own quotes are doubled.
    password.replace(u'\'', QStringLiteral("''"));
    Translation tr;
    // All three values go in through one arg call, so a "%1" inside the password is not itself
    // replaced, as it would be with chained calls.
    tr.sql = QStringLiteral("SELECT \"%1\"('%2', '%3')")
                 .arg(QLatin1String(embedded::kSetRoleFunction), m.captured(1).toUpper(), password);
    return tr;
}

TranslationCache &sharedCache()
{
    static TranslationCache cache(1024);
    return cache;
}

} // namespace

Catalog::Catalog() : m_id(nextCatalogId++) {}

QString Catalog::columnType(const QString &, const QString &) const
{
    return {};
}

std::optional<std::vector<QStringList>> Catalog::indexesOf(const QString &) const
{
    return std::nullopt;
}

// The NUL check comes first so that it covers SET ROLE as well.
Translation translateUncached(const QString &oracleSql, const Catalog *catalog)
{
    // SQLite ends a statement at a NUL, so one inside a literal or a name would run only the
    // text before it.
    if (const qsizetype nul = oracleSql.indexOf(QChar(u'\0')); nul >= 0)
        refuse(QStringLiteral("NUL character"), static_cast<int>(nul));
    if (auto role = setRole(oracleSql))
        return *role;
    Statement st = parseStatement(oracleSql);
    return emitStatement(st, catalog);
}

// Uses the same pattern as setRole, and the two must stay alike: a form matched only there would
// be cached with its password as part of the key.
bool holdsSecret(const QString &oracleSql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SET\\s+ROLE\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return head.match(oracleSql).hasMatch();
}

Translation translate(const QString &oracleSql, const Catalog *catalog)
{
    if (holdsSecret(oracleSql))
        return translateUncached(oracleSql, catalog);
    // A translation depends on the catalog's answers, so equal text under two catalogs gets two
    // entries.
    const quint64 catalogId = catalog ? catalog->id() : 0;
    if (auto hit = sharedCache().find(catalogId, oracleSql))
        return *hit;
    // If this throws, nothing is stored, and the same text is tried afresh next time.
    Translation tr = translateUncached(oracleSql, catalog);
    sharedCache().insert(catalogId, oracleSql, tr);
    return tr;
}

} // namespace r10::data::oracle
