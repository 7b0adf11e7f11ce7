// The store: its list in store order, the first-letter jump, the details keys and the purchase.
#include <cctype>
#include <cmath>
#include <string>

#include "audio/audio.h"
#include "audio/cues.h"
#include "battle/battle.h"
#include "battle/spot.h"
#include "content/content.h"
#include "shell/numform.h"
#include "shell/screen.h"
#include "shell/shell.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

// The type number a store entry holds; 0 when the entry is not a number of the table.
int entrytype(const std::string& entry) {
    auto v = readnumber(entry);
    if (!v || *v < 1 || *v > kMaxUnits) return 0;
    return static_cast<int>(*v);
}

int entryvalue(const Game& g, const std::string& entry) {
    const UnitType* u = unitref(g, entrytype(entry));
    return u ? u->value : 0;
}

bool affordable(const Game& g, const UnitType& u) {
    return !(u.fluffy > g.bf.fluffypoints) && !(u.confusion > g.bf.confusionpoints) && !(u.anger > g.bf.angerpoints);
}

// A typed letter or digit jumps to the next type with that initial, after the current item and then from
// the top. The character typed counts, not the key code: function keys and the keypad share their codes
// with letters. `current` is the item before the key; 0 in a fresh store, so item 1 is found too.
void letterjump(Game& g, const std::string& typed, int current) {
    if (typed.size() != 1 || !std::isalnum(static_cast<unsigned char>(typed[0]))) return;
    const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(typed[0])));
    const auto& list = g.units.List2;
    const int n = static_cast<int>(list.size());
    auto begins = [&](int item) {
        const UnitType* u = unitref(g, entrytype(list[item - 1]));
        return u && !u->name.empty() && std::tolower(static_cast<unsigned char>(u->name[0])) == ch;
    };
    for (int item = current + 1; item <= n; ++item)
        if (begins(item)) {
            g.menu.menuchoice = item;
            return;
        }
    for (int item = 1; item < current && item <= n; ++item)
        if (begins(item)) {
            g.menu.menuchoice = item;
            return;
        }
}

void purchase(Game& g, int t, const UnitType& u) {
    if (!affordable(g, u)) {
        sayit(g, "You cannot afford this purchase.");
        return;
    }
    auto& bf = g.bf;
    bf.fluffypoints -= u.fluffy;
    bf.confusionpoints -= u.confusion;
    bf.angerpoints -= u.anger;
    const int path = g.cursor.cursorpath, spot = g.cursor.cursorspot;
    placeunit(bf, path, spot, t, fieldside::defender, u.health);
    // The store closes before anything is said, so a key handled while speaking cannot buy twice.
    g.menu.currentmenu = g.menu.returnmenu;
    g.menu.menuchoice = 0;
    sayit(g, "A new defender, " + u.name + ", is set to defend this location!");
    quicksound(g, unitsound(g, t, soundfamily::placed));
    drawtile(g, spot, path);
    saywherenow(g);
}

void typekey(Game& g, int t, int keycode, int shift) {
    const UnitType* u = unitref(g, t);
    if (!u) return;
    if (keycode == '1') {
        sayit(g, healthtext(*u));
    } else if (keycode == '2') {
        sayit(g, attacktext(*u));
    } else if (keycode == '3') {
        sayit(g, battlingtext(*u));
    } else if (keycode == vk::enter && shift == 0) {
        sayit(g,
              "Hold shift and press Enter to confirm this purchase.  To hear health stats about this soldier, press "
              "1.  For attack strength press 2.  For information about battling this enemy, press 3.");
    } else if (keycode == vk::enter && shift == mod::shift) {
        purchase(g, t, *u);
    } else {
        sayit(g, itemtext(g, *u));
    }
}

}  // namespace

void addtolist2(Game& g, int t) {
    const UnitType* u = unitref(g, t);
    const int value = u ? u->value : 0;
    auto& list = g.units.List2;
    auto at = list.begin();
    while (at != list.end() && !(value < entryvalue(g, *at))) ++at;
    list.insert(at, std::to_string(t));
}

std::string itemtext(const Game& g, const UnitType& u) {
    std::string text = affordable(g, u) ? u.name + ".  " : "You cannot afford " + u.name + ".  ";
    return text + pricesentence({double(u.fluffy), double(u.confusion), double(u.anger)}) + u.description;
}

std::string storeitem(const Game& g, int item) {
    const int n = static_cast<int>(g.units.List2.size());
    if (item > n) return "Return to game";
    const UnitType* u = unitref(g, entrytype(g.units.List2[item - 1]));
    return u ? itemtext(g, *u) : std::string();
}

void storekey(Game& g, const Event& key) {
    const int keycode = key.keycode;
    const int n = static_cast<int>(g.units.List2.size());
    const int before = g.menu.menuchoice;
    menunavigate(g, keycode, n + 1, true);
    if (!key.text.empty()) letterjump(g, key.text, before);
    const int item = g.menu.menuchoice;
    if (item <= n)
        typekey(g, entrytype(g.units.List2[item - 1]), keycode, key.shift);
    else if (keycode == vk::enter)
        leavestore(g, key);
    else
        sayit(g, "Return to game");
}

// Escape, and Enter on "Return to game", close the store without buying.
void leavestore(Game& g, const Event&) {
    g.menu.currentmenu = g.menu.returnmenu;
    g.menu.menuchoice = 0;
    playwav(g, contentpath(g, cue::closestore));
    saywherenow(g);
}

}  // namespace gm
