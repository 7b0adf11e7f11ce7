// The one table of every key the game answers: where it works, which key, its spoken name, what it does,
// whether a held key's repeats act, and the function that handles it.
#pragma once

#include <span>
#include <string>

#include "platform/platform.h"

namespace gm {

struct Game;

// Where the player is; each key of the table works in one place. The help list, the sound gallery and
// the options are lists laid over any place: while one is open, its own keys come before the global ones.
enum class Place {
    global,  // before the keys of every place below, except where an entry names an exception
    battlefield,
    mainmenu,
    missions,
    difficulty,
    store,
    report,
    totalreport,
    chooser,
    msgbox,
    help,
    gallery,
    options,
};

inline constexpr int kAnyKey = -1;   // the entry answers every key its place names nowhere else
inline constexpr int kAnyMods = -1;  // the entry answers its key with any modifiers held

struct KeyEntry {
    Place place;
    int keycode;  // a virtual key, or kAnyKey
    int mods;     // the exact modifier mask, or kAnyMods
    const char* name;
    const char* does;
    bool repeats;  // a held key acts again with each repeat (arrows, rate, typing), or only once
    void (*run)(Game&, const Event&);
    // A global key that one place keeps for itself (minus types a dash in the file chooser).
    Place except = Place::global;
    // When it acts only in some states of its place: F1 help leaves it out in the others.
    bool (*when)(const Game&) = nullptr;
};

std::span<const KeyEntry> keytable();

// The entry of `place` that answers the key: an entry naming the key before one for any key.
const KeyEntry* findkey(Place place, const Event& key);
// The global entry that answers the key while the player is at `at`; null when the place keeps it.
const KeyEntry* findglobal(Place at, const Event& key);
Place currentplace(const Game& g);
// "Battlefield.", "Store.", "File chooser." ...
std::string placename(Place place);
// Whether the entry acts in the game's present state.
bool actsnow(const KeyEntry& k, const Game& g);
// Whether the place is one of the lists laid over the others (their own keys come first there).
bool overlayplace(Place place);
// Shift or Alt pressed alone starts a combination; it is never a command. (Control alone is one: it
// stops speech.)
bool lonemodifier(int keycode);

// The spoken help line of an entry: "Shift+Enter: end your turn."
std::string helpline(const KeyEntry& k);

// The documents' lists of every key, place by place (ui/keydocs.cpp): the README's tables in Markdown,
// and the plain text of the Windows README.txt, its keys of one meaning on one line, 76 columns wide.
std::string keytablemarkdown();
std::string keytabletext();

}  // namespace gm
