// The pieces of the player interface that call one another, and the helpers they share.
#pragma once

#include <string>

#include "content/content.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace gm {

// Navigation common to the menus: a fresh menu's first non-arrow key acts on item 1; arrows step,
// then the position wraps (menus, store) or stops at the ends (reports).
void menunavigate(Game& g, int keycode, int items, bool wrap);
bool isarrow(int keycode);

// The keys of each menu, the store and the reports, as their entries of the key table hand them over.
void mainmenukey(Game& g, const Event& key);
void mainmenuescape(Game& g, const Event& key);
void missionmenukey(Game& g, const Event& key);
void difficultymenukey(Game& g, const Event& key);
void storekey(Game& g, const Event& key);
void leavestore(Game& g, const Event& key);
void reportkey(Game& g, const Event& key);
void totalreportescape(Game& g, const Event& key);
// The hint on opening a report: how many lines it has.
void sayreportsize(Game& g, bool total);

// What "where am I" tells in a menu, the store or a report: the current item with its number.
std::string menuwhere(Game& g);
// The store's item text of entry `item` (1-based), or "Return to game" past the last.
std::string storeitem(const Game& g, int item);

// The battlefield's commands.
void hire(Game& g);
void resources(Game& g);
void forecast(Game& g);
void turnhint(Game& g);
void finishturn(Game& g);
// While the rest of a turn is still being worked out (finishturn), whether the key reads a report
// line the turn has written already, and may be answered before the rest.
bool readswrittenline(const Game& g, const Event& key);
void turnnumber(Game& g);
void opentotalreport(Game& g);
void movecursor(Game& g, int keycode);
void describespot(Game& g);
// "  Archer is defending this position with 10 of 10 health." with the unit's sound after it.
std::string occupantline(Game& g, int path, int spot);
void openmainmenu(Game& g);
std::string pathlabel(const Game& g, int path);

// The open file chooser's commands; typing takes the character the key typed, never its key code.
void chooserescape(Game& g);
void chooseraccept(Game& g);
void chooserback(Game& g);
void chooserwalk(Game& g, int step);
void chooserends(Game& g, bool last);  // Home and End: the first or the last saved game
void chooserreadname(Game& g);
void choosertype(Game& g, const Event& key);
std::string chooserwhere(const Game& g);

// The global keys and the lists they open (globalkeys.cpp).
void openhelp(Game& g);
void helpwalk(Game& g, int keycode);
void closehelp(Game& g);
void repeatlast(Game& g);
void historywalk(Game& g, int step);
void whereami(Game& g);
void threats(Game& g);
void opengallery(Game& g);
void gallerywalk(Game& g, int keycode);
void galleryplay(Game& g);
void closegallery(Game& g);
std::string listwhere(const Game& g);

// The options (options.cpp).
void stepvolume(Game& g, bool music, int step);  // F7 to F10: the step, spoken and kept
void openoptions(Game& g);
void optionswalk(Game& g, int keycode);
void optionchange(Game& g, int keycode);
void optionexplain(Game& g);
void closeoptions(Game& g);
std::string optionswhere(const Game& g);

// The hints (hints.cpp), each said only while hints are on.
void sayhintwelcome(Game& g);
void sayhintnewgame(Game& g);
void sayhinttab(Game& g, int next, int presses);  // before Tab takes speech from the voice to mode `next`

// The battlefield's reading keys.
void pathoverview(Game& g);
void jumpoccupied(Game& g, int step);

// The unit type numbered t, or null when t names no entry of the table.
const UnitType* unitref(const Game& g, int t);

// "FY fluffy, CY confusion, and AY anger" style lists of the positive amounts, for the store's prices and
// the spots' yields; empty when every amount is 0 or one is negative.
struct Amounts {
    double fluffy, confusion, anger;
};
std::string yieldsentence(const Amounts& a);
std::string pricesentence(const Amounts& a);

// What the store says of a type: the item text and the texts of keys 1, 2 and 3.
std::string itemtext(const Game& g, const UnitType& u);
std::string healthtext(const UnitType& u);
std::string attacktext(const UnitType& u);
std::string battlingtext(const UnitType& u);

}  // namespace gm
