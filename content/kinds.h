// The unit kinds, each once: its word in unit files and all that the reader, the rating, combat, the
// texts, the picture, saved games and the checker make of it.
#pragma once

#include <iterator>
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

struct UnitKind {
    std::string_view word;  // the bare line of unit.txt that gives the kind, in lower case

    // As a defender.
    DefenderAction defends;
    bool defenderfirstonly;  // its strike ends at the first invader it hits; otherwise it pierces

    // As an invader: blocked by a defender in front, every kind strikes inward, up to its range.
    bool steals;            // also works, every turn, to steal points from the player's team
    bool invaderfirstonly;  // its strike ends at the first defender it hits; otherwise it pierces

    // A unit of the kind still standing after a piercing strike hit it ends that strike.
    bool absorbs;

    // The rating: what its health, its rof and its main attack weigh.
    struct Rating {
        double health, rof, attack;
        bool baseextras;   // the other attacks count with their base figures, not their averages
        bool spanasgold;   // the span of its reach (range - minrange) stands for the gold attack and its weight
        bool heavyarmour;  // its armour counts half again, cut to a whole number
    } rating;

    // How it is told and drawn.
    const char* rateintro;    // the store's attack text: what follows the name, before the rof; null tells no rate
    bool yieldspoints;        // its attacks are told as points it generates, and as an invader it steals income
    const char* drawnattack;  // the opening of the attack line drawn in its cell; null draws none
};

inline constexpr UnitKind kUnitKinds[] = {
    // kind::soldier
    {"soldier",
     DefenderAction::strike,
     true,
     false,
     true,
     false,
     {1, -10, 5, true, false, false},
     " attacks every ",
     false,
     "A="},
    // kind::economy: as an invader it pierces like every kind but the soldier.
    {"economy",
     DefenderAction::work,
     false,
     true,
     false,
     false,
     {-3, -50, 50, false, false, false},
     " generates income every ",
     true,
     "$="},
    // kind::piercing
    {"piercing attack",
     DefenderAction::strike,
     false,
     false,
     false,
     false,
     {1, -10, 10, false, false, false},
     " attacks using piercing attacks, every ",
     false,
     "*A="},
    // kind::catapult
    {"catapult",
     DefenderAction::strike,
     false,
     false,
     false,
     false,
     {1, -10, 0, true, true, false},
     nullptr,
     false,
     nullptr},
    // kind::shield
    {"shield",
     DefenderAction::strike,
     false,
     false,
     false,
     true,
     {2, -10, 5, true, false, true},
     nullptr,
     false,
     nullptr},
};

inline constexpr int kKindCount = static_cast<int>(std::size(kUnitKinds));

// The kind numbered k. Every reader (unit files, saved games) keeps k within the table; a number
// outside it, which only a type filled in by hand holds, reads as a soldier.
inline const UnitKind& unitkind(int k) { return kUnitKinds[k >= 0 && k < kKindCount ? k : kind::soldier]; }

}  // namespace gm
