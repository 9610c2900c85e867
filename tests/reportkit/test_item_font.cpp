/*
 * Checks that items given equal fonts point at one shared FontSpec while different fonts keep
 * separate ones, by comparing the addresses the items expose.
 */
#include "reportkit/DisplayList.h"

#include <gtest/gtest.h>

using namespace r10::reportkit;

namespace {

FontSpec font(const char *family, double size, bool bold = false, bool italic = false)
{
    FontSpec f;
    f.family = QString::fromLatin1(family); // a string of its own each time, as a design's would be
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

TEST(ItemFont, EqualFontsShareOneCopyAndOthersKeepTheirOwn)
{
    // More fonts than the recent ones remembered, asked in turn and then again.
    const std::vector<FontSpec> fonts = {
        font("Arial", 8),       font("Arial", 8, true),  font("Arial", 8, false, true), font("Arial", 7.5),
        font("Courier New", 8), font("Arial", 10, true), font("Liberation Sans", 6)};
    // The addresses are kept after their items are gone, so the test relies on the shared copies
    // outliving the items that asked for them.
    std::vector<const FontSpec *> first;
    for (const FontSpec &f : fonts) {
        const ItemFont item(f);
        EXPECT_TRUE(*item == f);
        first.push_back(&*item);
    }
    for (size_t i = 0; i < fonts.size(); ++i) {
        for (size_t j = i + 1; j < fonts.size(); ++j)
            EXPECT_NE(first[i], first[j]) << i << " and " << j;
    }
    // Runs from index 6 down to 0; testing before decrementing keeps the unsigned index from
    // wrapping. The equal font is built afresh, so a match has to come from its values.
    for (size_t i = fonts.size(); i-- > 0;) {
        const FontSpec again =
            font(fonts[i].family.toLatin1().constData(), fonts[i].size, fonts[i].bold, fonts[i].italic);
        EXPECT_EQ(&*ItemFont(again), first[i]) << i;
    }
    EXPECT_TRUE(*ItemFont() == FontSpec()) << "an item made without a font has the kit's default";
}

} // namespace
