// Saving the game in progress to a file and loading it back, without ever losing a file or half a game.
#include "savegame/savegame.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "content/words.h"
#include "savegame/layout.h"
#include "shell/game.h"
#include "shell/screen.h"
#include "shell/shell.h"

namespace gm {

namespace {

constexpr const char* kTemporary = ".saving";
constexpr int kTemporaryNames = 100;  // ".saving", then ".saving1" to ".saving99"

std::string temporaryname(const std::string& target, int n) {
    return target + kTemporary + (n ? std::to_string(n) : "");
}

// The file a save is written to first. A leftover of a save cut off by a crash is written over; only
// a folder of that name (no file the game makes) sends it on to the next name.
std::string tempname(Files& files, const std::string& target) {
    for (int n = 0; n < kTemporaryNames; ++n) {
        std::string name = temporaryname(target, n);
        if (!files.list_files(name)) return name;
    }
    return {};
}

// What saves of this name cut off by a crash left behind, once a save of it has succeeded; the folder
// is listed once, however many there are.
void removeleftovers(Files& files, const std::string& target) {
    const size_t cut = target.find_last_of("\\/");
    if (cut == std::string::npos) return;
    const std::string folder = target.substr(0, cut + 1), base = target.substr(cut + 1);
    auto names = files.list_files(folder);
    if (!names) return;
    for (const std::string& name : *names) {
        bool ours = name.compare(0, base.size(), base) == 0 && name.rfind(kTemporary) == base.size();
        if (ours && istemporarysave(name)) files.remove_file(folder + name);
    }
}

// The new file is written whole beside the target and only then put in its place, so a failure at any
// point leaves an earlier file of that name as it was.
bool writebeside(Files& files, const std::string& target, const std::vector<std::string>& lines) {
    std::string temp = tempname(files, target);
    if (temp.empty() || !files.write_beside(target, temp.substr(target.size()), lines)) return false;
    removeleftovers(files, target);
    return true;
}

// A file the game would refuse to load is not written either.
bool withinbound(const std::vector<std::string>& lines) {
    std::size_t bytes = 0;
    for (const std::string& l : lines) bytes += l.size() + 2;
    return bytes <= kMaxSaveBytes;
}

std::unique_ptr<SavedGame> checked(const std::vector<std::string>& lines) {
    try {
        return readsave(lines);
    } catch (const std::exception&) {  // out of memory on an absurd file: it is no saved game either
        return nullptr;
    }
}

}  // namespace

// In any letter case: on a system that ignores it, "slot.SAVING" is the temporary file of "slot".
bool istemporarysave(const std::string& name) {
    const std::string mark = kTemporary, filename = words::lower(name);
    size_t at = filename.rfind(mark);
    if (at == std::string::npos || at == 0) return false;
    std::string number = filename.substr(at + mark.size());
    if (number.empty()) return true;
    if (number.size() > 2 || number[0] == '0') return false;
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool savegame(Game& g, const std::string& tempm) {
    bool saved = false;
    try {
        auto lines = savelines(g);
        saved = lines && withinbound(*lines) && writebeside(g.p.files(), tempm, *lines);
    } catch (const std::exception&) {
        saved = false;
    }
    if (!saved) {
        sayit(g, "Error while saving game.");
        return false;
    }
    sayit(g, "Game saved.");
    return true;
}

bool loadgame(Game& g, const std::string& tempm) {
    std::optional<std::vector<std::string>> lines;
    try {
        Files::Oversize over;
        lines = g.p.files().read_lines_within(tempm, {kMaxSaveBytes, kMaxSaveBytes}, over);
    } catch (const std::exception&) {  // no memory for the lines of a file within the bound
        lines.reset();
    }
    if (lines && !lines->empty() && refusedversion(lines->front())) {
        msgbox(g, "This file does not appear to be compatible with the current game version.");
        return false;
    }
    auto saved = lines ? checked(*lines) : nullptr;
    if (!saved) {
        sayit(g, "Error while loading saved game.");
        return false;
    }
    takesave(g, *saved);
    sayit(g, "Game loaded.");
    drawscreen(g);
    return true;
}

}  // namespace gm
