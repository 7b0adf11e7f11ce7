// The table of unit kinds (content/kinds.h tells what each field means).
#include "content/kinds.h"

#include <iterator>

namespace gm {

const UnitKind kUnitKinds[] = {
    // kind::soldier
    {
        .word = "soldier",
        .defends = DefenderAction::strike,
        .defenderfirstonly = true,
        .invaderfirstonly = true,
        .rating = {.health = 1, .rof = -10, .attack = 5, .baseextras = true},
        .rateintro = " attacks every ",
        .drawnattack = "A=",
    },
    // kind::economy: as an invader it pierces like every kind but the soldier.
    {
        .word = "economy",
        .defends = DefenderAction::work,
        .steals = true,
        .rating = {.health = -3, .rof = -50, .attack = 50},
        .rateintro = " generates income every ",
        .yieldspoints = true,
        .drawnattack = "$=",
    },
    // kind::piercing
    {
        .word = "piercing attack",
        .defends = DefenderAction::strike,
        .rating = {.health = 1, .rof = -10, .attack = 10},
        .rateintro = " attacks using piercing attacks, every ",
        .drawnattack = "*A=",
    },
    // kind::catapult: only ever a defender.
    {
        .word = "catapult",
        .defends = DefenderAction::strike,
        .neverinvades = true,
        .rating = {.health = 1, .rof = -10, .attack = 0, .baseextras = true, .spanasgold = true},
    },
    // kind::shield
    {
        .word = "shield",
        .defends = DefenderAction::strike,
        .absorbs = true,
        .rating = {.health = 2, .rof = -10, .attack = 5, .baseextras = true, .heavyarmour = true},
    },
};

const int kKindCount = static_cast<int>(std::size(kUnitKinds));

const UnitKind& unitkind(int k) { return kUnitKinds[k >= 0 && k < kKindCount ? k : kind::soldier]; }

}  // namespace gm
