#pragma once

#include "sqladapter/OracleDialect.h"

#include <QHash>
#include <QMutex>
#include <list>
#include <optional>
#include <utility>

namespace r10::data::oracle {

// Statement text → translation, per catalog, dropping the least recently used entry beyond
// the bound. The same few statements run many times; the IN-list texts change every run.
class TranslationCache
{
public:
    explicit TranslationCache(int capacity) : m_capacity(capacity) {}

    std::optional<Translation> find(quint64 catalogId, const QString &sql);
    void insert(quint64 catalogId, const QString &sql, const Translation &translation);
    int size() const;

private:
    using Key = std::pair<quint64, QString>;
    struct Entry
    {
        Key key;
        Translation value;
    };

    const int m_capacity;
    mutable QMutex m_mutex;
    std::list<Entry> m_order; // most recently used first
    QHash<Key, std::list<Entry>::iterator> m_index;
};

// Translation without the cache; for measuring and for statements that must not be kept.
Translation translateUncached(const QString &oracleSql, const Catalog *catalog = nullptr);

} // namespace r10::data::oracle
