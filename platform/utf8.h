// Stepping through UTF-8 text a character at a time. Texts come from files, the keyboard and the
// player's typing, so nothing here reads outside the bytes it is given, whatever they hold; what each
// function makes of bytes that are no UTF-8 is said beside it.
#pragma once

#include <cstddef>
#include <string_view>

namespace gm::utf8 {

// A byte 10xxxxxx: it goes on a character begun before it.
constexpr bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// How many bytes the character this byte begins takes, 1 to 4, by its leading bits alone; 0 for a
// byte that begins none (a continuation byte, or 0xF8 and above).
constexpr std::size_t sequence_length(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    return c < 0x80 ? 1 : c >> 5 == 6 ? 2 : c >> 4 == 14 ? 3 : c >> 3 == 30 ? 4 : 0;
}

// The code point of the `length` bytes from `at` (a length sequence_length gave, all of them in the
// text): the lead byte's own bits, then the low six of each byte after it, which are not checked.
constexpr char32_t decode(std::string_view s, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(s[at]);
    char32_t cp = length <= 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[at + k]) & 0x3Fu);
    return cp;
}

// Where the character that holds byte `at` begins: back over continuation bytes, at most `most` of
// them, never before the first byte. A run of stray continuation bytes is taken as one character, up
// to `most` bytes of it.
constexpr std::size_t char_start(std::string_view s, std::size_t at, std::size_t most = std::string_view::npos) {
    for (std::size_t k = 0; k < most && at > 0 && continuation(s[at]); ++k) --at;
    return at;
}

// How many characters the text holds: its bytes that are no continuation bytes.
constexpr std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += continuation(c) ? 0 : 1;
    return n;
}

// The byte where character `n` (counted from 0) begins; the text's size when it holds no more.
constexpr std::size_t char_offset(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < s.size(); ++i)
        if (!continuation(s[i]) && seen++ == n) break;
    return i;
}

}  // namespace gm::utf8
