// The menu system: the navigation all menus share, the main menu, the mission menu and the difficulty menu.
#include <algorithm>
#include <string>

#include "audio/audio.h"
#include "battle/battle.h"
#include "content/content.h"
#include "savegame/savegame.h"
#include "shell/guard.h"
#include "shell/shell.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

bool isarrow(int keycode) { return keycode >= vk::left && keycode <= vk::down; }

void menunavigate(Game& g, int keycode, int items, bool wrap) {
    int& choice = g.menu.menuchoice;
    if (keycode == vk::home || keycode == vk::end) {
        choice = keycode == vk::home ? 1 : std::max(items, 1);
        return;
    }
    if (choice == 0 && !isarrow(keycode)) choice = 1;
    if (keycode == vk::left || keycode == vk::up) --choice;
    if (keycode == vk::right || keycode == vk::down) ++choice;
    if (wrap) {
        if (choice < 1) choice = items;
        if (choice > items) choice = 1;
    } else {
        choice = std::clamp(choice, 1, std::max(items, 1));
    }
}

namespace {

bool gameinprogress(const Game& g) { return g.bf.spawnrate != 0; }

// Every way into the battlefield closes all menus the same way.
void closemenus(Game& g) {
    g.menu.returnmenu = 0;
    g.menu.currentmenu = menu::none;
    g.menu.menuchoice = 0;
}

void openmenu(Game& g, int menu, int from) {
    g.menu.returnmenu = from;
    g.menu.currentmenu = menu;
    g.menu.menuchoice = 0;
}

// ---- main menu

const char* const kMainLabels[2][3] = {
    {"Start a new game.", "Load a saved game.", "Exit the game"},
    {"Close current game.  (Warning, All progress will be lost.)", "Save current game.", "Exit the game"},
};

void startnewgame(Game& g) {
    g.cursor.cursorspot = 1;
    g.cursor.cursorpath = 1;
    g.bf.maxspots = 10;
    g.bf.pathcount = 4;
    openmenu(g, menu::missions, menu::main);
    sayit(g, "Choose your mission.");
}

void closegame(Game& g, int shift) {
    if (shift == 0) {
        sayit(g, "Hold shift and press Enter to confirm.");
    } else if (shift == mod::shift) {
        g.bf.spawnrate = 0;
        sayit(g, "Game closed.  Main menu.");
    } else {
        sayit(g, kMainLabels[1][0]);
    }
}

void savedgame(Game& g) {
    const bool saving = gameinprogress(g);
    const std::string path = choosefile(g, writablepath(g, "\\saves\\"), saving);
    if (path.empty()) {
        sayit(g, "Canceled.");
        return;
    }
    if (saving ? savegame(g, path) : loadgame(g, path)) closemenus(g);
}

void exitgame(Game& g) {
    sayit(g, "Goodbye");
    hold(g, 0.5);
    g.p.events().quit();
    g.shell.quitting = true;
}

// ---- mission menu

void musicpreview(Game& g, int m) {
    const Mission& mission = g.missions.missions[m];
    mp3stop(g, 0);
    if (mission.missionmusic == 1) {
        mp3load(g, 0, mission.missionfolder + "\\music.mp3");
        mp3play(g, 0);
    }
}

std::string missionitem(const Game& g, int m) {
    if (m == 0) return "The default mission.  A simple map with 4 basic paths, each with 10 spots.";
    const Mission& mission = g.missions.missions[m];
    return "Mission " + mission.missionname + ".  " + mission.missiondescription;
}

void choosemission(Game& g, int m) {
    g.missions.selectedmission = m;
    g.menu.currentmenu = menu::difficulty;
    g.menu.menuchoice = 0;
    sayit(g, "Choose difficulty");
}

// ---- difficulty menu

const char* const kDifficultyLabels[10] = {
    "Easy mode, Clone war.  (Begin with 100 of each resource, and face 10 enemies.  Clone war allows you to have "
    "multiple copies of the same unit on the battlefield.)",
    "Normal mode, Clone war.  (Begin with 70 of each resource, and face 20 enemies.  Clone war allows you to have "
    "multiple copies of the same unit on the battlefield.)",
    "Hard mode, Clone war.  (Begin with 50 of each resource, and face 30 enemies.  Clone war allows you to have "
    "multiple copies of the same unit on the battlefield.)",
    "Insane mode, Clone war!  (Begin with 40 of each resource, and face 40 enemies.  Clone war allows you to have "
    "multiple copies of the same unit on the battlefield.)",
    "Normal mode, Endless.  (Begin with 70 of each resource, and face a near-never ending army of enemies!  Clone "
    "war allows you to have multiple copies of the same unit on the battlefield.)",
    "Easy mode, Unique.  (Begin with 100 of each resource, and face 10 enemies.  Unique means that you may only "
    "have 1 of each unit type on your battlefield.)",
    "Normal mode, Unique.  (Begin with 70 of each resource, and face 20 enemies.  Unique means that you may only "
    "have 1 of each unit type on your battlefield.)",
    "Hard mode, Unique.  (Begin with 50 of each resource, and face 30 enemies.  Unique means that you may only "
    "have 1 of each unit type on your battlefield.)",
    "Insane mode, Unique!  (Begin with 40 of each resource, and face 40 enemies.  Unique means that you may only "
    "have 1 of each unit type on your battlefield.)",
    "Normal mode, Unique.  (Begin with 70 of each resource, and face a near-never ending army of enemies!  Unique "
    "means that you may only have 1 of each unit type on your battlefield.)",
};
constexpr int kDifficultyItems = 11;

void begingame(Game& g, int item) {
    closemenus(g);
    // Each step on its own: a new battlefield that fails half-way still gets its preset and the announcement.
    quietly([&] {
        for (const std::string& problem : startusout(g)) msgbox(g, problem);
    });
    quietly([&] { applypreset(g, item); });
    sayit(g, "The game has begun.  Place your troops.");
    sayhintnewgame(g);
}

}  // namespace

void mainmenukey(Game& g, const Event& key) {
    const int keycode = key.keycode;
    menunavigate(g, keycode, 3, true);
    const int item = g.menu.menuchoice;
    const bool ingame = gameinprogress(g);
    if (keycode != vk::enter) {
        sayit(g, kMainLabels[ingame][item - 1]);
    } else if (item == 1) {
        ingame ? closegame(g, key.shift) : startnewgame(g);
    } else if (item == 2) {
        savedgame(g);
    } else {
        exitgame(g);
    }
}

namespace {

// Escape in a menu over a game in progress goes back to the game, saying so; false with no game.
bool closedforgame(Game& g, const char* said) {
    if (!gameinprogress(g)) return false;
    closemenus(g);
    sayit(g, said);
    saywherenow(g);
    return true;
}

}  // namespace

// Escape goes back to the game in progress; with none, it is one more key that says the item.
void mainmenuescape(Game& g, const Event& key) {
    if (!closedforgame(g, "Menu closed")) mainmenukey(g, key);
}

void missionmenukey(Game& g, const Event& key) {
    const int keycode = key.keycode;
    const int count = std::clamp(g.missions.missioncount, 0, kMaxMissions);
    menunavigate(g, keycode, count + 2, true);
    const int item = g.menu.menuchoice;
    if (item == count + 2) {
        if (keycode == vk::enter) {
            openmenu(g, menu::main, menu::missions);
            sayit(g, "Main manu");
        } else {
            sayit(g, "Previous menu");
        }
        return;
    }
    const int m = item - 1;
    if (keycode == vk::enter) {
        choosemission(g, m);
    } else if (m == 0) {
        mp3stop(g, 0);
        sayit(g, missionitem(g, m));
    } else {
        musicpreview(g, m);
        sayit(g, missionitem(g, m));
    }
}

void difficultymenukey(Game& g, const Event& key) {
    const int keycode = key.keycode;
    menunavigate(g, keycode, kDifficultyItems, true);
    const int item = g.menu.menuchoice;
    if (item == kDifficultyItems) {
        if (keycode == vk::enter) {
            openmenu(g, menu::missions, menu::difficulty);
            sayit(g, "Select mission");
        } else {
            sayit(g, "Previous menu");
        }
    } else if (keycode == vk::enter) {
        begingame(g, item);
    } else {
        sayit(g, kDifficultyLabels[item - 1]);
    }
}

// Escape closes the total report while a game is in progress; with none, it says the line as any key does.
void totalreportescape(Game& g, const Event& key) {
    if (!closedforgame(g, "Report closed")) reportkey(g, key);
}

std::string menuwhere(Game& g) {
    const auto& m = g.menu;
    int items = 0;
    std::string text;
    const int item = m.menuchoice;
    switch (m.currentmenu) {
        case menu::main:
            items = 3;
            if (item >= 1 && item <= 3) text = kMainLabels[gameinprogress(g)][item - 1];
            break;
        case menu::missions: {
            const int count = std::clamp(g.missions.missioncount, 0, kMaxMissions);
            items = count + 2;
            if (item == items)
                text = "Previous menu";
            else if (item >= 1 && item < items)
                text = missionitem(g, item - 1);
            break;
        }
        case menu::difficulty:
            items = kDifficultyItems;
            if (item == items)
                text = "Previous menu";
            else if (item >= 1 && item < items)
                text = kDifficultyLabels[item - 1];
            break;
        case menu::store:
            items = static_cast<int>(g.units.List2.size()) + 1;
            if (item >= 1 && item <= items) text = storeitem(g, item);
            break;
        case menu::report:
        case menu::totalreport: {
            const bool total = m.currentmenu == menu::totalreport;
            const auto& lines = total ? g.bf.List5 : g.bf.List1;
            items = static_cast<int>(lines.size()) + 1;
            if (item == items)
                text = total ? "Close total battle report" : "Close battle report";
            else if (item >= 1 && item < items)
                text = lines[item - 1];
            break;
        }
        default:
            return "";
    }
    if (text.empty()) return "Nothing chosen yet, " + std::to_string(items) + (items == 1 ? " item." : " items.");
    return text + "  " + std::to_string(item) + " of " + std::to_string(items) + ".";
}

}  // namespace gm
