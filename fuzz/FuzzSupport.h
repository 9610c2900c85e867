#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace r10::fuzz {

// A property that must hold for every input does not: libFuzzer saves the input on abort.
[[noreturn]] inline void fail(const QString &what)
{
    std::fprintf(stderr, "property failed: %s\n", qUtf8Printable(what));
    std::fflush(stderr);
    std::abort();
}

inline void check(bool holds, const QString &what)
{
    if (!holds)
        fail(what);
}

// The input taken apart front to back: choices first, free text last, so that the mutator's
// changes to the text do not shift the choices.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    // One byte, 0 when the input is used up.
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Up to n bytes.
    QByteArray bytes(size_t n)
    {
        const size_t take = n < m_size - m_at ? n : m_size - m_at;
        QByteArray out(reinterpret_cast<const char *>(m_data + m_at), static_cast<qsizetype>(take));
        m_at += take;
        return out;
    }
    QByteArray rest() { return bytes(m_size - m_at); }
    size_t left() const { return m_size - m_at; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace r10::fuzz
