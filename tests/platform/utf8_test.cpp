// Stepping through UTF-8 by characters, on good text and on the truncated and stray bytes a damaged
// file or a cut message holds.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace gm {
namespace {

TEST(Utf8, SequenceLengthByLeadByte) {
    struct Case {
        unsigned char lead;
        std::size_t length;
    };
    const Case cases[] = {
        {0x00, 1}, {'A', 1},  {0x7F, 1},                        // ASCII
        {0x80, 0}, {0xBF, 0},                                   // continuation bytes begin nothing
        {0xC0, 2}, {0xC3, 2}, {0xDF, 2},                        // overlong C0 still claims two
        {0xE0, 3}, {0xE2, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4},  //
        {0xF7, 4},                                              // past the last code point, still four
        {0xF8, 0}, {0xFC, 0}, {0xFE, 0}, {0xFF, 0},             // no UTF-8 lead at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lead));
        EXPECT_EQ(utf8::sequence_length(static_cast<char>(c.lead)), c.length);
    }
}

TEST(Utf8, DecodeTakesTheBitsOfEachByte) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t at, length;
        char32_t cp;
    };
    const Case cases[] = {
        {"ASCII", "xAy", 1, 1, U'A'},
        {"two bytes", "a\xC3\xA9", 1, 2, U'\u00E9'},
        {"three bytes", "\xE2\x82\xAC", 0, 3, U'\u20AC'},
        {"four bytes", "\xF0\x9F\x98\x80", 0, 4, U'\U0001F600'},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0, 4, U'\U0010FFFF'},
        {"overlong form of '/' is not refused here", "\xC0\xAF", 0, 2, U'/'},
        // The bytes after the lead are not checked: a plain letter gives its low six bits.
        {"letter where a continuation belongs", "\xC3\x41", 0, 2, char32_t{0xC1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::decode(c.text, c.at, c.length), c.cp);
    }
}

TEST(Utf8, CharStartStopsAtTheLeadTheFirstByteOrTheBound) {
    constexpr std::size_t kAny = std::string::npos;
    struct Case {
        const char* what;
        std::string text;
        std::size_t at, most, start;
    };
    const Case cases[] = {
        {"ASCII", "abc", 2, kAny, 2},
        {"a lead byte is its own start", "a\xC3\xA9", 1, kAny, 1},
        {"last byte of two", "a\xC3\xA9", 2, kAny, 1},
        {"middle of three", "a\xE2\x82\xAC", 2, kAny, 1},
        {"last of four", "a\xF0\x9F\x98\x80", 4, kAny, 1},
        {"last of four within a bound of three", "a\xF0\x9F\x98\x80", 4, 3, 1},
        {"stray run, no bound: back to the byte before it", "a\x80\x80\x80\x80\x80", 5, kAny, 0},
        {"stray run, bound of three", "a\x80\x80\x80\x80\x80", 5, 3, 2},
        {"truncated sequence: its lead", "a\xE2\x82", 2, kAny, 1},
        {"continuation bytes from the start: never before it", "\x80\x80\x80", 2, kAny, 0},
        {"bound of none", "a\xC3\xA9", 2, 0, 2},
        {"the first byte", "\x80", 0, kAny, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::char_start(c.text, c.at, c.most), c.start);
    }
}

TEST(Utf8, CharactersAndTheirOffsets) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t characters;
        std::size_t nth, offset;
    };
    const Case cases[] = {
        {"empty", "", 0, 0, 0},
        {"ASCII", "abc", 3, 1, 1},
        {"mixed widths",
         "a\xC3\xB1"
         "b\xE2\x82\xAC",
         4, 3, 4},
        {"past the last character: the size", "a\xC3\xB1", 2, 2, 3},
        {"far past it", "a\xC3\xB1", 2, 99, 3},
        {"stray continuation bytes first count as none",
         "\x80\x80"
         "a",
         1, 0, 2},
        {"a truncated sequence counts as one",
         "\xE2\x82"
         "b",
         2, 1, 2},
        {"bytes past F7 count as characters", "\xFF\xFE", 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::characters(c.text), c.characters);
        EXPECT_EQ(utf8::char_offset(c.text, c.nth), c.offset);
    }
}

}  // namespace
}  // namespace gm
