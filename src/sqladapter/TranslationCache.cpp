/*
 * Keeps the most recently used translations, up to m_capacity. m_order holds the entries with the
 * latest use in front, and m_index maps each key to its place in that list; both change together
 * under m_mutex.
 */
#include "sqladapter/TranslationCache.h"

namespace r10::data::oracle {

std::optional<Translation> TranslationCache::find(quint64 catalogId, const QString &sql)
{
    const QMutexLocker lock(&m_mutex);
    const auto it = m_index.find(Key{catalogId, sql});
    if (it == m_index.end())
        return std::nullopt;
    // Splicing relinks the entry without moving it, so the iterators in m_index stay valid.
    m_order.splice(m_order.begin(), m_order, it.value());
    return it.value()->value;
}

void TranslationCache::insert(quint64 catalogId, const QString &sql, const Translation &translation)
{
    const QMutexLocker lock(&m_mutex);
    const Key key{catalogId, sql};
    const auto it = m_index.find(key);
    // The key may already be present when two threads missed it and both translated the statement.
    if (it != m_index.end()) {
        it.value()->value = translation;
        m_order.splice(m_order.begin(), m_order, it.value());
        return;
    }
    m_order.push_front(Entry{key, translation});
    m_index.insert(key, m_order.begin());
    while (int(m_order.size()) > m_capacity) {
        // The index entry goes first, as its key is read from the list entry about to be
        // destroyed.
        m_index.remove(m_order.back().key);
        m_order.pop_back();
    }
}

int TranslationCache::size() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_order.size());
}

} // namespace r10::data::oracle
