#include "reportkit/DisplayList.h"

#include <array>
#include <deque>
#include <mutex>

namespace r10::reportkit {

namespace {

const FontSpec *sharedCopy(const FontSpec &font)
{
    static std::mutex lock;
    static std::deque<FontSpec> fonts; // a deque never moves what it holds
    const std::lock_guard<std::mutex> hold(lock);
    for (const FontSpec &known : fonts) {
        if (known == font)
            return &known;
    }
    return &fonts.emplace_back(font);
}

} // namespace

ItemFont::ItemFont() : ItemFont(FontSpec()) {}

ItemFont::ItemFont(const FontSpec &font)
{
    // Texts take their fonts from a few elements in turn: the last fonts met are asked first.
    thread_local std::array<const FontSpec *, 4> recent{};
    thread_local size_t next = 0;
    for (const FontSpec *known : recent) {
        if (known && *known == font) {
            m_font = known;
            return;
        }
    }
    m_font = sharedCopy(font);
    recent[next] = m_font;
    next = (next + 1) % recent.size();
}

} // namespace r10::reportkit
