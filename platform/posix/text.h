// Text as content authors write it: UTF-8, or Windows-1252 from older editors.
#pragma once

#include <string>

namespace gm {

bool valid_utf8(const std::string& s);
// A line that is valid UTF-8 comes back unchanged; any other is read as Windows-1252.
std::string to_utf8(const std::string& line);

}  // namespace gm
