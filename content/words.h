// Small text helpers of the content readers: letter case, prefixes and whole numbers as files write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::words {

// ASCII letters lowered; other bytes (UTF-8 included) unchanged.
std::string lower(std::string s);
// Does `line` begin with / equal `key` (written in lower case), letters in any case?
bool startsnocase(std::string_view line, std::string_view key);
bool equalsnocase(std::string_view line, std::string_view key);

enum class WholeRead { ok, notnumber, beyondint };
// A text read as a number and rounded down (toward minus infinity) into a whole number. Numbers whose
// floor lies outside int never reach a conversion.
WholeRead wholenumber(const std::string& text, int& out);
// "does not read as a number" / "lies beyond what a whole number can hold", after `what`.
std::string wholeproblem(const std::string& what, WholeRead r);

}  // namespace gm::words
