// The unit kinds, each once: its word in unit files and all that the reader, the rating, combat, the
// army, the texts, the picture, saved games and the checker make of it. The table itself is in
// content/kinds.cpp, so a change to an entry compiles that file alone.
#pragma once

#include <string_view>

namespace gm {

// The number a unit type holds in UnitType::kind (and a saved game in its kind line) is its place in
// kUnitKinds: a new kind is appended, so saved games keep meaning what they meant.
namespace kind {
inline constexpr int soldier = 0, economy = 1, piercing = 2, catapult = 3, shield = 4;
}

// How a defender of the kind spends each action.
enum class DefenderAction {
    strike,  // hits the invaders ahead of it, from its minrange to its range
    work,    // produces its gold, silver and bronze attack as fluffy, confusion and anger points
};

// Every flag is false and every text null unless an entry names it, so an entry names only what sets
// its kind apart.
struct UnitKind {
    std::string_view word;  // the bare line of unit.txt that gives the kind, in lower case

    // As a defender.
    DefenderAction defends = DefenderAction::strike;
    bool defenderfirstonly = false;  // its strike ends at the first invader it hits; otherwise it pierces

    // As an invader: blocked by a defender in front, every kind strikes inward, up to its range.
    bool steals = false;            // also works, every turn, to steal points from the player's team
    bool invaderfirstonly = false;  // its strike ends at the first defender it hits; otherwise it pierces
    bool neverinvades = false;      // the army never draws it, whatever side its unit file gives

    // A unit of the kind still standing after a piercing strike hit it ends that strike.
    bool absorbs = false;

    // The rating: what its health, its rof and its main attack weigh.
    struct Rating {
        double health = 0, rof = 0, attack = 0;
        bool baseextras = false;   // the other attacks count with their base figures, not their averages
        bool spanasgold = false;   // the span of its reach (range - minrange) stands for the gold attack and its weight
        bool heavyarmour = false;  // its armour counts half again, cut to a whole number
    } rating;

    // How it is told and drawn.
    const char* rateintro = nullptr;    // the store's attack text: what follows the name, before the rof; null tells no rate
    bool yieldspoints = false;          // its attacks are told as points it generates, and as an invader it steals income
    const char* drawnattack = nullptr;  // the opening of the attack line drawn in its cell; null draws none
};

// The table, kind k at kUnitKinds[k] for k in 0..kKindCount - 1 (content/kinds.cpp).
extern const UnitKind kUnitKinds[];
extern const int kKindCount;

// The kind numbered k. Every reader (unit files, saved games) keeps k within the table; a number
// outside it, which only a type filled in by hand holds, reads as a soldier.
const UnitKind& unitkind(int k);

}  // namespace gm
