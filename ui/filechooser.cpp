// The spoken file chooser for saved games: walk the existing files, or type a new name, all by ear.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "savegame/savegame.h"
#include "shell/shell.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

constexpr size_t kLongestName = 100;

// How a typed character is read back: a lone mark is easily lost in speech, so those get a word.
std::string spokenchar(const std::string& c) {
    static const std::pair<const char*, const char*> kWords[] = {
        {" ", "space"}, {".", "dot"}, {"-", "dash"}, {"_", "underscore"}};
    for (const auto& [ch, word] : kWords)
        if (c == ch) return word;
    if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z') return "capital " + c;
    return c;
}

// A saved game's name must stay inside the saves folder: no separators, no parent folder, no hidden name.
bool safename(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The last character of a UTF-8 text, with its continuation bytes.
size_t lastcharstart(const std::string& s) { return utf8::char_start(s, s.size() - 1); }

}  // namespace

void chooserwalk(Game& g, int step) {
    auto& c = g.menu.chooser;
    c.replacing.clear();
    if (c.files.empty()) {
        sayit(g, "There are no saved games yet.  Type a name for a new one.");
        return;
    }
    const int count = static_cast<int>(c.files.size());
    if (c.index < 0)
        c.index = step > 0 ? 0 : count - 1;
    else
        c.index = (c.index + step + count) % count;
    c.name = c.files[c.index];
    sayit(g, c.name);
}

void chooserends(Game& g, bool last) {
    auto& c = g.menu.chooser;
    // One step round the list from the other end lands on this one, spoken as a walk speaks it.
    if (!c.files.empty()) c.index = last ? 0 : static_cast<int>(c.files.size()) - 1;
    chooserwalk(g, last ? -1 : 1);
}

namespace {

void typechar(Game& g, const std::string& ch) {
    auto& c = g.menu.chooser;
    c.replacing.clear();
    const std::string longer = c.name + ch;
    if (!safename(longer)) {
        sayit(g, "A name may not start with a dot, hold two dots in a row, or hold a slash or a backslash.");
    } else if (longer.size() > kLongestName) {
        sayit(g, "The name is already as long as it may be.");
    } else {
        c.name = longer;
        sayit(g, spokenchar(ch));
    }
}

}  // namespace

void chooserback(Game& g) {
    auto& c = g.menu.chooser;
    c.replacing.clear();
    if (c.name.empty()) {
        sayit(g, "Nothing to delete.");
        return;
    }
    const size_t at = lastcharstart(c.name);
    const std::string gone = c.name.substr(at);
    c.name.erase(at);
    sayit(g, "Deleted " + spokenchar(gone) + (c.name.empty() ? ".  The name is empty." : ""));
}

void chooseraccept(Game& g) {
    auto& c = g.menu.chooser;
    if (c.name.empty()) {
        sayit(g, "No name yet.  Type a name, or choose a saved game with the up and down arrows.");
        return;
    }
    if (istemporarysave(c.name)) {
        sayit(g, "A name may not end in .saving, which the game keeps for a save being written.");
        return;
    }
    // A game saved over another is gone for good: the first Enter on an existing name only asks.
    if (c.saving && c.replacing != c.name && g.p.files().exists(c.folder + c.name)) {
        c.replacing = c.name;
        sayit(g, "A saved game named " + c.name + " exists.  Press Enter again to replace it, or Escape to keep it.");
        return;
    }
    c.result = c.folder + c.name;
    c.done = true;
}

void chooserescape(Game& g) { g.menu.chooser.done = true; }

void chooserreadname(Game& g) {
    const auto& c = g.menu.chooser;
    sayit(g, c.name.empty() ? "No name yet." : "Name: " + c.name);
}

std::string chooserwhere(const Game& g) {
    const auto& c = g.menu.chooser;
    const int count = static_cast<int>(c.files.size());
    if (c.index >= 0 && c.index < count && c.files[c.index] == c.name)
        return c.name + ", " + std::to_string(c.index + 1) + " of " + std::to_string(count) + ".";
    return c.name.empty() ? "No name yet." : "Name: " + c.name;
}

void choosertype(Game& g, const Event& key) {
    // Ctrl and Alt combinations are commands elsewhere, never characters of a name.
    if ((key.shift & (mod::ctrl | mod::alt)) != 0 || key.text.empty()) return;
    typechar(g, key.text);
}

std::string choosefile(Game& g, const std::string& folder, bool saving) {
    auto& c = g.menu.chooser;
    if (c.open) return "";  // one chooser at a time
    g.p.files().make_folder(folder);
    c = FileChooser{};
    c.open = true;
    c.saving = saving;
    c.folder = folder;
    if (!c.folder.empty() && c.folder.back() != '\\' && c.folder.back() != '/') c.folder += '\\';
    if (auto names = g.p.files().list_files(folder))
        for (const auto& name : *names)
            // No half-written save, and nothing but a file: a pipe or a device would hold or flood the load.
            if (safename(name) && !istemporarysave(name) && g.p.files().exists(c.folder + name))
                c.files.push_back(name);
    const int count = static_cast<int>(c.files.size());
    sayit(g, "Choose a file.  " +
                 (count == 0 ? std::string("There are no saved games yet.  ")
                             : std::to_string(count) + (count == 1 ? " saved game.  " : " saved games.  ")) +
                 "Up and down arrows walk the saved games, typing adds to the name, backspace deletes, enter "
                 "accepts, escape cancels.");
    Event e;
    while (!c.done && !g.shell.quitting) {
        if (!waitevent(g, e, -1)) break;
        dispatch(g, e);  // the key table gives keys to the chooser while it is open
    }
    const std::string result = c.done ? c.result : std::string();
    c = FileChooser{};
    return result;
}

}  // namespace gm
