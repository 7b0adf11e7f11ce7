// Number texts for messages and the one-value-a-line data files.
#include "shell/numform.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gm {

namespace {

// The C++ library of the browser build has no floating-point to_chars and from_chars; there the C
// functions serve, which read and write a full stop in the "C" locale a page always runs in.
#if defined(__cpp_lib_to_chars)
char* general15(char* first, char* last, double v) {
    return std::to_chars(first, last, v, std::chars_format::general, 15).ptr;
}
std::from_chars_result parsedouble(const char* first, const char* last, double& v) {
    return std::from_chars(first, last, v);
}
#else
char* general15(char* first, char* last, double v) {
    int n = std::snprintf(first, static_cast<size_t>(last - first), "%.15g", v);
    return n < 0 ? first : first + std::min<std::ptrdiff_t>(n, last - first - 1);
}
std::from_chars_result parsedouble(const char* first, const char* last, double& v) {
    std::string text(first, last);  // strtod wants the text to end
    char* end = nullptr;
    errno = 0;
    double got = std::strtod(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // strtod also calls a denormal number out of range; from_chars gives it, as this does.
    if (errno == ERANGE && (got == 0 || !std::isfinite(got))) return {stop, std::errc::result_out_of_range};
    v = got;
    return {stop, std::errc()};
}
#endif

// Fifteen significant digits with the exponent written the way the data files have always had it:
// 1E+15, 2.5E-07. to_chars ignores the process locale, so the point stays a full stop.
std::string fifteen_digits(double v) {
    char buf[64];
    auto end = general15(buf, buf + sizeof buf, v);
    std::string s(buf, end);
    auto e = s.find('e');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
    if (digits.size() < 2) digits = "0" + digits;  // (insert trips a false -Wrestrict in g++ 12 -O2)
    return mantissa + "E" + sign + digits;
}

std::string trim_blanks(const std::string& s) {
    size_t b = 0, e = s.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

namespace {

// The whole numbers below 1E+15, nearly every amount in a report, read the same in fifteen digits as
// written as integers, which is several times quicker; they fit in a buffer of this size.
constexpr int kWholeDigits = 24;
bool whole(double value) { return std::fabs(value) < 1e15 && value == std::trunc(value); }
char* wholedigits(char* buf, double value) {
    return std::to_chars(buf, buf + kWholeDigits, static_cast<long long>(value)).ptr;
}

}  // namespace

std::string numtext(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) return "0";  // also -0
    if (whole(value)) {
        char buf[kWholeDigits];
        return std::string(buf, wholedigits(buf, value));
    }
    return fifteen_digits(value);
}

void appendnumtext(std::string& text, double value) {
    if (!std::isfinite(value) || value == 0) {
        text += '0';
    } else if (whole(value)) {
        char buf[kWholeDigits];
        text.append(buf, wholedigits(buf, value));
    } else {
        text += fifteen_digits(value);
    }
}

std::string dataline(double value) {
    std::string s = numtext(std::fabs(value));
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);  // " .25 "
    return (value < 0 && s != "0" ? "-" : " ") + s + " ";
}

std::string dataline(const DataValue& value) {
    switch (value.kind) {
        case DataValue::Kind::empty:
            return "";
        case DataValue::Kind::number:
            return dataline(value.number);
        case DataValue::Kind::text:
            return value.text;
    }
    return "";
}

DataValue readdata(const std::string& line) {
    std::string t = trim_blanks(line);
    if (t.empty()) return {};
    if (auto n = readnumber(t)) return DataValue::of(*n);
    return DataValue::of_text(t);
}

std::optional<double> readnumber(const std::string& text) {
    std::string t = trim_blanks(text);
    size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expdigits = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++expdigits;
        if (expdigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    // from_chars reads with a full stop whatever the process locale, on every system.
    const bool negative = t[0] == '-';
    const char* first = t.data() + (t[0] == '+' || t[0] == '-' ? 1 : 0);
    double v = 0;
    auto [end, ec] = parsedouble(first, t.data() + n, v);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is zero, as strtod reads it; too large is no number.
        const bool tiny = t.find("e-") != std::string::npos || t.find("E-") != std::string::npos;
        if (!tiny) return std::nullopt;
        v = 0;
    } else if (ec != std::errc() || end != t.data() + n) {
        return std::nullopt;
    }
    if (!std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

}  // namespace gm
