// Text as content authors write it: UTF-8, or Windows-1252 from older editors.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gm {

bool valid_utf8(const std::string& s);
// A line that is valid UTF-8 comes back unchanged; any other is read as Windows-1252.
std::string to_utf8(const std::string& line);
// A text file's bytes as lines: split at CR LF, LF or a CR alone, a UTF-8 byte-order mark skipped,
// each line made UTF-8 as above, without the NUL bytes it held. Nothing follows the last line end:
// "a\r\n" is one line.
std::vector<std::string> text_lines(std::string data);
// How many lines text_lines makes of the bytes.
std::size_t count_lines(const std::string& data);

}  // namespace gm
