// The headers of a BMP file, read from its bytes. Nothing in them is trusted: this only reads the
// fields where the file's kind of header keeps them, and each canvas bounds what it takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gm {

struct BmpHeader {
    // The file header and the info header up to the picture's size: what a header needs to say it.
    static constexpr std::size_t kSizeBytes = 26;
    // The file header and the 40-byte info header of Windows, as every unit picture is saved.
    static constexpr std::size_t kWindowsBytes = 54;
    static constexpr std::uint32_t kOs2InfoSize = 12;  // the old OS/2 header: 16-bit sizes

    std::uint32_t offset = 0;     // where the rows begin
    std::uint32_t info_size = 0;  // 12 for OS/2's header, 40 or more for the kinds of Windows
    long long width = 0;          // may be negative in a damaged file
    long long height = 0;         // the rows, without the sign that says their order
    bool top_down = false;        // a negative height: the rows are stored from the top
    // Read where they lie within the bytes; 0 where the bytes end first.
    std::uint32_t planes = 0, bits = 0, compression = 0;

    // The bytes of one row as stored, padded to four.
    long long stride() const { return (width * (bits / 8) + 3) / 4 * 4; }
    // Whether every row lies within a file of `size` bytes; no header overflows it.
    bool rows_within(std::size_t size) const {
        if (width < 0 || height < 0 || offset > size) return false;
        using Wide = unsigned long long;  // size_t is 32 bits wide in the browser
        return height == 0 ||
               static_cast<Wide>(stride()) <= static_cast<Wide>(size - offset) / static_cast<Wide>(height);
    }
};

// The header of a BMP file's bytes: nothing when they do not begin with "BM" or end before the size.
inline std::optional<BmpHeader> read_bmp_header(std::string_view bytes) {
    if (bytes.size() < BmpHeader::kSizeBytes || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    auto u16 = [&](std::size_t at) -> std::uint32_t {
        if (at + 2 > bytes.size()) return 0;
        return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        if (at + 4 > bytes.size()) return 0;
        return u16(at) | u16(at + 2) << 16;
    };
    BmpHeader h;
    h.offset = u32(10);
    h.info_size = u32(14);
    if (h.info_size == BmpHeader::kOs2InfoSize) {
        h.width = u16(18);
        h.height = u16(20);
        h.planes = u16(22);
        h.bits = u16(24);
    } else {
        h.width = static_cast<std::int32_t>(u32(18));
        const long long height = static_cast<std::int32_t>(u32(22));
        h.top_down = height < 0;
        h.height = h.top_down ? -height : height;  // in 64 bits, so the most negative value is safe
        h.planes = u16(26);
        h.bits = u16(28);
        h.compression = u32(30);
    }
    return h;
}

// The header of the pictures the canvases without a window take (the tests' fake, the content
// checker's): the header of Windows whole, 24 bits a pixel, at most 4096 pixels a side and every row
// in the file, as the game's pictures are made. Nothing for any other.
inline std::optional<BmpHeader> read_24bit_bmp_header(std::string_view bytes) {
    constexpr long long kMaxSide = 4096;
    auto h = read_bmp_header(bytes);
    if (!h || bytes.size() < BmpHeader::kWindowsBytes || h->info_size == BmpHeader::kOs2InfoSize) return std::nullopt;
    if (h->bits != 24 || h->width <= 0 || h->height <= 0 || h->width > kMaxSide || h->height > kMaxSide ||
        !h->rows_within(bytes.size()))
        return std::nullopt;
    return h;
}

}  // namespace gm
