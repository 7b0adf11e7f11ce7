// Windows-1252 and UTF-8 text lines.
#include "platform/posix/text.h"

#include <cstdint>

#include "platform/utf8.h"

namespace gm {

bool valid_utf8(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        const size_t len = utf8::sequence_length(s[i]);
        if (len == 0 || i + len > n) return false;
        for (size_t k = 1; k < len; ++k)
            if (!utf8::continuation(s[i + k])) return false;
        const uint32_t cp = utf8::decode(s, i, len);
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10ffff ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += len;
    }
    return true;
}

namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; the five unassigned bytes keep their Latin-1 value.
const uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void put(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

}  // namespace

std::string to_utf8(const std::string& line) {
    if (valid_utf8(line)) return line;
    std::string out;
    out.reserve(line.size() + 8);
    for (char ch : line) {
        auto c = static_cast<unsigned char>(ch);
        put(out, c >= 0x80 && c < 0xa0 ? kHigh[c - 0x80] : c);
    }
    return out;
}

namespace {
size_t textstart(const std::string& data) { return data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; }
}  // namespace

size_t count_lines(const std::string& data) {
    size_t start = textstart(data), count = 0;
    for (size_t i = start; i < data.size(); ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n'))) ++count;
    // The last line needs no line end.
    if (data.size() > start && data.back() != '\n' && data.back() != '\r') ++count;
    return count;
}

std::vector<std::string> text_lines(std::string data) {
    size_t start = textstart(data);
    // Counted first, so the list is made once at its size rather than grown by copies.
    std::vector<std::string> lines;
    lines.reserve(count_lines(data));
    while (start < data.size()) {
        // A line ends at LF, at CR LF, or at a CR alone (as old Mac editors wrote them).
        size_t end = data.find_first_of("\r\n", start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        // A NUL ends the text wherever it reaches a C string (the title, the voice): no text of a file
        // holds one, so it is left out.
        if (line.find('\0') != std::string::npos) std::erase(line, '\0');
        lines.push_back(valid_utf8(line) ? std::move(line) : to_utf8(line));
        start = end + (data.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

}  // namespace gm
