// The player interface: the key handler, the menus, the store, the battle reports and the file chooser.
#pragma once

#include <string>
#include <vector>

namespace gm {

struct Game;

namespace menu {
inline constexpr int none = 0, main = 1, missions = 2, difficulty = 3, report = 5, store = 6, totalreport = 7;
}

struct MenuState {
    int currentmenu = 1;
    int menuchoice = 0;
    int returnmenu = 0;
    std::vector<std::string> List2;  // the store's unit numbers in store order
};

struct Cursor {
    int cursorspot = 1;
    int cursorpath = 1;
};

// The KeyDown event of the main window.
void form_keydown(Game& g, int keycode, int shift);
void menustuff(Game& g, int keycode, int shift);
void addtolist2(Game& g, int t);
// The spoken file chooser, opened in `folder`: the chosen full path, or empty when cancelled.
std::string choosefile(Game& g, const std::string& folder);

}  // namespace gm
