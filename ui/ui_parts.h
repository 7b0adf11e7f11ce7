// The pieces of the player interface that call one another, and the helpers they share.
#pragma once

#include <string>

#include "content/content.h"
#include "shell/game.h"

namespace gm {

// Navigation common to the menus: a fresh menu's first non-arrow key acts on item 1; arrows step,
// then the position wraps (menus, store) or stops at the ends (reports).
void menunavigate(Game& g, int keycode, int items, bool wrap);
bool isarrow(int keycode);

void mainmenukey(Game& g, int keycode, int shift);
void missionmenukey(Game& g, int keycode, int shift);
void difficultymenukey(Game& g, int keycode, int shift);
void storekey(Game& g, int keycode, int shift);
void reportkey(Game& g, int keycode, int shift);

// A key for the open file chooser; `text` is what the key typed when the platform knows it.
void chooserkey(Game& g, int keycode, int shift, const std::string& text);

// The unit type numbered t, or null when t names no entry of the table.
const UnitType* unitref(const Game& g, int t);
// Whether (path, spot) lies inside the battlefield tables, so it may be indexed.
bool onfield(int path, int spot);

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
