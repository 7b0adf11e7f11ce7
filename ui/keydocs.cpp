// The documents' lists of the keys, made from the key table so that no document lists a key by hand:
// the README's tables and the Windows README.txt. tests/ui/readme_keys_test.cpp checks them.
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "ui/keytable.h"

namespace gm {

namespace {

const std::pair<Place, const char*> kPlaces[] = {
    {Place::global,
     "Everywhere (also in menus, the store, reports, the file chooser, message boxes, the help, the sound "
     "gallery and the options, where their own keys come first)"},
    {Place::battlefield, "Battlefield"},
    {Place::mainmenu, "Main menu"},
    {Place::missions, "Mission menu"},
    {Place::difficulty, "Difficulty menu"},
    {Place::store, "Store"},
    {Place::report, "Battle report"},
    {Place::totalreport, "Total battle report"},
    {Place::chooser, "File chooser"},
    {Place::msgbox, "Message box"},
    {Place::help, "Help (F1)"},
    {Place::gallery, "Sound gallery (F11)"},
    {Place::options, "Options (F12)"},
};

// What an entry does, with the place that keeps a global key for itself.
std::string described(const KeyEntry& k) {
    std::string does = k.does;
    if (k.except != Place::global) {
        std::string where = placename(k.except);
        where[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(where[0])));
        where.pop_back();  // its full stop
        does += " (not in the " + where + ")";
    }
    return does;
}

// `text` in lines of at most `width` columns, broken between words; each line after the first starts
// with `indent`, and so does the first when `first` is empty.
std::string wrapped(const std::string& text, size_t width, const std::string& first, const std::string& indent) {
    std::string out, line = first;
    bool empty = true;  // no word on the line yet
    size_t at = 0;
    while (at < text.size()) {
        size_t space = text.find(' ', at);
        if (space == std::string::npos) space = text.size();
        const std::string word = text.substr(at, space - at);
        at = space + 1;
        if (!empty && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line = indent;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
    }
    return out + line + "\n";
}

}  // namespace

std::string keytablemarkdown() {
    std::string out;
    for (const auto& [place, title] : kPlaces) {
        out += std::string("#### ") + title + "\n\n| Key | What it does | Held down |\n|---|---|---|\n";
        for (const KeyEntry& k : keytable())
            if (k.place == place)
                out += std::string("| ") + k.name + " | " + described(k) + " | " +
                       (k.repeats ? "repeats" : "acts once") + " |\n";
        out += "\n";
    }
    return out;
}

std::string keytabletext() {
    constexpr size_t kWidth = 76, kColumn = 20;  // the keys in two spaces, what they do from column 21
    std::string out;
    for (const auto& [place, title] : kPlaces) {
        out += wrapped(std::string(title) + ":", kWidth, "", "");
        // The keys of one meaning share a line: "Up arrow, Left arrow", in the table's order.
        std::vector<std::pair<std::string, std::string>> lines;
        for (const KeyEntry& k : keytable()) {
            if (k.place != place) continue;
            const std::string does = described(k);
            bool joined = false;
            for (auto& [keys, what] : lines)
                if (what == does) {
                    keys += std::string(", ") + k.name;
                    joined = true;
                    break;
                }
            if (!joined) lines.emplace_back(k.name, does);
        }
        const std::string indent(kColumn, ' ');
        for (const auto& [keys, what] : lines) {
            std::string first = "  " + keys;
            if (first.size() + 2 > kColumn) {  // too long for its column: the keys on a line of their own
                out += first + "\n";
                first = indent;
            }
            first.resize(kColumn, ' ');
            out += wrapped(what, kWidth, first, indent);
        }
        out += "\n";
    }
    return out;
}

}  // namespace gm
