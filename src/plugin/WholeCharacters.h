#pragma once

#include <cstddef>

namespace r10::plugin {

// How many bytes of the UTF-8 text (length bytes) fit in room bytes without cutting a character
// in two: at most room, backed off over continuation bytes when the text goes on past the cut.
constexpr std::size_t wholeCharactersIn(const char *text, std::size_t length, std::size_t room)
{
    std::size_t n = length < room ? length : room;
    while (n > 0 && n < length && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace r10::plugin
