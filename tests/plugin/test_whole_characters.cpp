// A message cut to a host's buffer (the headless export's, the Windows layer's 1,024 bytes)
// ends on a whole UTF-8 character.
#include "plugin/WholeCharacters.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using r10::plugin::wholeCharactersIn;

// One cut: room is the space in the buffer and kept the length that may be copied from text, both
// counted in bytes and not in characters.
struct CutCase
{
    const char *why;
    std::string text;
    std::size_t room;
    std::size_t kept;
};

TEST(WholeCharacters, ACutMessageEndsOnAWholeCharacter)
{
    // The literal is split after \xA7 because a hex escape takes in every hex digit that follows,
    // and the a of "as" is one. With ç at bytes 5 and 6, a room of 6 would end inside it, so 5
    // bytes are kept.
    const std::string carcacas = "Carca\xC3\xA7"
                                 "as";                                   // ç: 2 bytes at 5..6
    const std::string euro = "1 \xE2\x82\xAC";                           // €: 3 bytes at 2..4
    const std::string emoji = "ok \xF0\x9F\x90\x96";                     // 🐖: 4 bytes at 3..6
    const std::string longOne = std::string(1022, 'a') + "\xC3\xA9 fim"; // é at 1022..1023
    const std::vector<CutCase> cases = {
        {"fits whole", carcacas, 64, carcacas.size()},
        {"fits exactly", carcacas, carcacas.size(), carcacas.size()},
        {"cut before a character", carcacas, 5, 5},
        {"cut inside a two-byte character backs off before it", carcacas, 6, 5},
        {"cut after a two-byte character keeps it", carcacas, 7, 7},
        {"cut one byte into a three-byte character", euro, 3, 2},
        {"cut two bytes into a three-byte character", euro, 4, 2},
        {"cut inside a four-byte character", emoji, 6, 3},
        {"nothing fits", carcacas, 0, 0},
        {"the Windows layer's 1,023 bytes across an é", longOne, 1023, 1022},
        {"the Windows layer's 1,023 bytes after ASCII", std::string(2000, 'b'), 1023, 1023},
    };
    for (const CutCase &c : cases) {
        SCOPED_TRACE(c.why);
        const std::size_t kept = wholeCharactersIn(c.text.data(), c.text.size(), c.room);
        EXPECT_EQ(kept, c.kept);
        EXPECT_LE(kept, c.room);
        // When something was cut, the first byte left out must not be a UTF-8 continuation byte,
        // whose top two bits are 10; a text kept whole has no such byte to look at.
        if (kept < c.text.size()) {
            EXPECT_NE(static_cast<unsigned char>(c.text[kept]) & 0xC0, 0x80)
                << "the next byte starts a character";
        }
    }
}

} // namespace
