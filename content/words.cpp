// Small text helpers of the content readers.
#include "content/words.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "shell/numform.h"

namespace gm::words {

namespace {
char lowerchar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperchar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string lower(std::string s) {
    for (char& c : s) c = lowerchar(c);
    return s;
}

bool startsnocase(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (lowerchar(line[i]) != key[i]) return false;
    return true;
}

bool equalsnocase(std::string_view line, std::string_view key) {
    return line.size() == key.size() && startsnocase(line, key);
}

bool folderbefore(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(upperchar(a[i])), y = static_cast<unsigned char>(upperchar(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string lastpart(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

WholeRead wholenumber(const std::string& text, int& out) {
    auto n = readnumber(text);
    if (!n) return WholeRead::notnumber;
    double f = std::floor(*n);
    if (f < static_cast<double>(INT_MIN) || f > static_cast<double>(INT_MAX)) return WholeRead::beyondint;
    out = static_cast<int>(f);
    return WholeRead::ok;
}

std::string wholeproblem(const std::string& what, WholeRead r) {
    return what +
           (r == WholeRead::notnumber ? " does not read as a number" : " lies beyond what a whole number can hold");
}

}  // namespace gm::words
