// Saving the game in progress to a file and loading it back, without ever losing a file or half a game.
#include "savegame/savegame.h"

#include <exception>

#include "display/display.h"
#include "savegame/layout.h"
#include "shell/game.h"

namespace gm {

namespace {

void closemenu(Game& g) {
    g.menu.currentmenu = 0;
    g.menu.menuchoice = 0;
    g.menu.returnmenu = 0;
}

bool taken(Files& files, const std::string& path) { return files.exists(path) || files.list_files(path); }

// A name beside the target that nothing uses yet, so writing it can never overwrite a file of the player.
std::string freename(Files& files, const std::string& target) {
    for (int n = 0; n < 100; ++n) {
        std::string name = target + ".saving" + (n ? std::to_string(n) : "");
        if (!taken(files, name)) return name;
    }
    return {};
}

// The new file is written whole beside the target and only then put in its place, so a failure at any
// point leaves an earlier file of that name as it was.
bool writebeside(Files& files, const std::string& target, const std::vector<std::string>& lines) {
    std::string temp = freename(files, target);
    if (temp.empty()) return false;
    if (files.write_lines(temp, lines) && files.rename_file(temp, target)) return true;
    files.remove_file(temp);
    return false;
}

std::unique_ptr<SavedGame> checked(const std::vector<std::string>& lines) {
    try {
        return readsave(lines);
    } catch (const std::exception&) {  // out of memory on an absurd file: it is no saved game either
        return nullptr;
    }
}

}  // namespace

void savegame(Game& g, const std::string& tempm) {
    bool saved = false;
    try {
        auto lines = savelines(g);
        saved = lines && writebeside(g.p.files(), tempm, *lines);
    } catch (const std::exception&) {
        saved = false;
    }
    if (!saved) {
        sayit(g, "Error while saving game.");
        return;
    }
    sayit(g, "Game saved.");
    closemenu(g);
}

void loadgame(Game& g, const std::string& tempm) {
    auto lines = g.p.files().read_lines(tempm);
    if (lines && !lines->empty() && refusedversion(lines->front())) {
        msgbox(g, "This file does not appear to be compatible with the current game version.");
        return;
    }
    auto saved = lines ? checked(*lines) : nullptr;
    if (!saved) {
        sayit(g, "Error while loading saved game.");
        return;
    }
    takesave(g, *saved);
    sayit(g, "Game loaded.");
    drawscreen(g);
    closemenu(g);
}

}  // namespace gm
