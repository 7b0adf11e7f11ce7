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

// The order of content folders, the same on every file system: letters compared without regard to
// case, as capitals (so "_" and the other bytes between the two alphabets come after the letters, as
// Windows lists them; bytes beyond ASCII as they are), ties broken by the exact bytes: "Apple",
// "apple", "banana", "Zebra", "_old".
bool folderbefore(std::string_view a, std::string_view b);
// The last part of a stored path: "...\Units\Troll" gives "Troll".
std::string lastpart(const std::string& path);

enum class WholeRead { ok, notnumber, beyondint };
// A text read as a number and rounded down (toward minus infinity) into a whole number. Numbers whose
// floor lies outside int never reach a conversion.
WholeRead wholenumber(const std::string& text, int& out);
// "does not read as a number" / "lies beyond what a whole number can hold", after `what`.
std::string wholeproblem(const std::string& what, WholeRead r);

}  // namespace gm::words
