// The player interface: the key handler, the menus, the store, the battle reports and the file chooser.
#pragma once

#include <string>
#include <vector>

namespace gm {

struct Game;

namespace menu {
inline constexpr int none = 0, main = 1, missions = 2, difficulty = 3, report = 5, store = 6, totalreport = 7;
}

// The spoken file chooser while it is open: keys that arrive inside a speech pump reach it too.
struct FileChooser {
    bool open = false;
    bool done = false;
    std::string folder;              // where names are joined, ending in a separator
    std::vector<std::string> files;  // the existing names, ascending
    int index = -1;                  // the file last walked to, -1 before the first arrow
    std::string name;                // the name as chosen or typed so far
    std::string result;              // the full path once Enter accepted, empty when cancelled
};

struct MenuState {
    int currentmenu = 1;
    int menuchoice = 0;
    int returnmenu = 0;
    std::vector<std::string> List2;  // the store's unit numbers in store order
    FileChooser chooser;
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
