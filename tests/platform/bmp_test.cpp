// BMP headers as a damaged or hostile pic.bmp gives them: short, of the wrong kind, with sizes and
// offsets meant to overflow whoever multiplies them.
#include "platform/bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace gm {
namespace {

void put16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A file header and a Windows info header claiming the given picture, followed by `pixels` bytes.
std::string windows_bmp(std::int32_t w, std::int32_t h, std::uint32_t bits = 24, std::size_t pixels = 0,
                        std::uint32_t offset = 54) {
    std::string b(54 + pixels, '\0');
    b[0] = 'B', b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, offset);
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(w));
    put32(b, 22, static_cast<std::uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, bits);
    return b;
}

std::string os2_bmp(std::uint16_t w, std::uint16_t h, std::size_t pixels = 0) {
    std::string b(26 + pixels, '\0');
    b[0] = 'B', b[1] = 'M';
    put32(b, 10, 26);
    put32(b, 14, 12);
    put16(b, 18, w);
    put16(b, 20, h);
    put16(b, 22, 1);
    put16(b, 24, 24);
    return b;
}

TEST(BmpHeader, ReadsEachKindAndRefusesWhatIsNone) {
    struct Case {
        const char* what;
        std::string bytes;
        bool header;
        long long width = 0, height = 0;
        bool top_down = false;
        std::uint32_t bits = 0;
    };
    const Case cases[] = {
        {"nothing", "", false},
        {"text", "BM this is text", false},
        {"one byte short of the size", windows_bmp(8, 6).substr(0, 25), false},
        {"no BM", "XM" + windows_bmp(8, 6).substr(2), false},
        {"rows from the bottom", windows_bmp(8, 6), true, 8, 6, false, 24},
        {"rows from the top", windows_bmp(8, -6), true, 8, 6, true, 24},
        {"the most negative height", windows_bmp(8, INT32_MIN), true, 8, 2147483648LL, true, 24},
        {"a negative width stays negative", windows_bmp(-1, 6), true, -1, 6, false, 24},
        {"OS/2: sizes of 16 bits", os2_bmp(0xFFFF, 7), true, 0xFFFF, 7, false, 24},
        // The size is there, the fields after it are not: they read as none.
        {"ends after the size", windows_bmp(8, 6).substr(0, 26), true, 8, 6, false, 0},
        {"ends inside the bit count", windows_bmp(8, 6).substr(0, 29), true, 8, 6, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto h = read_bmp_header(c.bytes);
        ASSERT_EQ(h.has_value(), c.header);
        if (!h) continue;
        EXPECT_EQ(h->width, c.width);
        EXPECT_EQ(h->height, c.height);
        EXPECT_EQ(h->top_down, c.top_down);
        EXPECT_EQ(h->bits, c.bits);
    }
}

// Whether the rows are all in the file is answered without overflow, whatever the header claims.
TEST(BmpHeader, RowsWithinTheFileWhateverTheSizes) {
    struct Case {
        const char* what;
        std::string bytes;
        bool within;
    };
    const Case cases[] = {
        {"exactly whole: rows padded to four", windows_bmp(3, 2, 24, 24), true},
        {"a byte short", windows_bmp(3, 2, 24, 23), false},
        {"32 bits a pixel", windows_bmp(3, 2, 32, 24), true},
        {"no rows at all", windows_bmp(3, 0), true},
        {"the offset past the end", windows_bmp(1, 1, 24, 4, 1u << 31), false},
        {"the offset at the very end, no rows", windows_bmp(5, 0, 24, 0, 54), true},
        {"the largest sizes overflow 64 bits", windows_bmp(INT32_MAX, INT32_MIN, 0xFFFF, 16), false},
        {"the largest width, one row", windows_bmp(INT32_MAX, 1, 32, 16), false},
        {"a negative width", windows_bmp(-8, 1, 24, 64), false},
        {"OS/2, whole", os2_bmp(2, 2, 16), true},
        {"OS/2, a byte short", os2_bmp(2, 2, 15), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto h = read_bmp_header(c.bytes);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->rows_within(c.bytes.size()), c.within);
    }
}

// What the windowless canvases take: the kind the game's pictures are, and nothing near it.
TEST(BmpHeader, TheWindowlessCanvasesTakeWhole24BitPicturesOnly) {
    struct Case {
        const char* what;
        std::string bytes;
        bool taken;
    };
    const Case cases[] = {
        {"64 x 64, 24 bits", windows_bmp(64, 64, 24, 64 * 64 * 3), true},
        {"top-down rows", windows_bmp(64, -64, 24, 64 * 64 * 3), true},
        {"4096 a side", windows_bmp(4096, 1, 24, 4096 * 3), true},
        {"4097 a side", windows_bmp(4097, 1, 24, 4100 * 3), false},
        {"4097 rows", windows_bmp(1, 4097, 24, 4097 * 4), false},
        {"32 bits", windows_bmp(2, 2, 32, 16), false},
        {"no pixels", windows_bmp(0, 2), false},
        {"no rows", windows_bmp(2, 0), false},
        {"the most negative height", windows_bmp(1, INT32_MIN, 24, 16), false},
        {"a row short", windows_bmp(4, 4, 24, 12 * 3), false},
        {"shorter than the Windows header", windows_bmp(1, 1).substr(0, 53), false},
        {"OS/2's header", os2_bmp(2, 2, 16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_24bit_bmp_header(c.bytes).has_value(), c.taken);
    }
}

}  // namespace
}  // namespace gm
