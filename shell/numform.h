// Numbers as the game writes them: in messages, and one value a line in the settings and saved-game files.
#pragma once

#include <optional>
#include <string>

namespace gm {

// Shortest decimal form for spoken and reported texts: whole numbers without a point, at most 15
// significant digits, a leading zero before the point ("0.25"), exponent form from 1E+15 on.
std::string numtext(double value);
// The same text appended to `text`: a report line is built in one string, without a copy per number.
void appendnumtext(std::string& text, double value);

// A value of a data file line: never set (empty line), a number, or text.
struct DataValue {
    enum class Kind { empty, number, text };
    Kind kind = Kind::empty;
    double number = 0;
    std::string text;

    static DataValue of(double v) { return {Kind::number, v, {}}; }
    static DataValue of_text(std::string t) { return {Kind::text, 0, std::move(t)}; }
    double as_number() const { return kind == Kind::number ? number : 0; }  // empty counts as 0
    bool operator==(const DataValue&) const = default;
};

// The data-file line of a number: sign or one space, digits without a leading zero (" .25 "), one
// trailing space; "1E+15" style for very large or small magnitudes.
std::string dataline(double value);
std::string dataline(const DataValue& value);
// Reads a data-file line: blanks around it are skipped; digits give a number, an empty line the empty
// value, anything else the text.
DataValue readdata(const std::string& line);

// A text that reads as a plain decimal number ("-3", " 2.5 ", ".25", "1E+15") and nothing else.
// Never gives NaN or an infinity.
std::optional<double> readnumber(const std::string& text);

}  // namespace gm
