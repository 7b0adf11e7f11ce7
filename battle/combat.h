// What the combat phases share: who stands on a spot, and the unit types kept within their table.
#pragma once

#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "battle/spot.h"
#include "content/content.h"
#include "shell/game.h"

namespace gm::combat {

// The unit types the turn may meet; a damaged saved game cannot push them past the table. The paths and
// spots it walks are pathsinuse and spotsinuse (content/ground.h).
inline int unitsinuse(const Game& g) { return std::clamp(g.units.unitcount, 0, kMaxUnits); }

// The type standing on a spot, or null when the spot is free. A type number outside 1..unitcount
// (only a damaged saved game holds one) counts as no unit, so no table is read out of its bounds.
inline const UnitType* unitat(const Game& g, int path, int spot) {
    if (!onfield(path, spot)) return nullptr;
    int type = g.bf.occupant[path][spot];
    if (type < 1 || type > unitsinuse(g)) return nullptr;
    return &g.units.unittypes[type];
}
inline bool isdefender(const Game& g, int path, int spot) {
    return unitat(g, path, spot) && g.bf.occupantside[path][spot] == fieldside::defender;
}
inline bool isinvader(const Game& g, int path, int spot) {
    return unitat(g, path, spot) && g.bf.occupantside[path][spot] == fieldside::invader;
}

// A choice among n things: the whole part of n * r, plus 1, kept within 1..n should r ever reach 1.
inline int choose(Game& g, int n) {
    double r = g.p.random().next();
    int k = static_cast<int>(std::floor(std::clamp(r, 0.0, 1.0) * n)) + 1;
    return std::clamp(k, 1, std::max(n, 1));
}

// What a phase did on a cell: go on to the next, stop part-way through the cell's unit (the next
// piece goes on with it), or end the phase there.
enum class CellDone { next, paused, phaseover };

// A phase's walk over the field cell by cell, paths in order and each path's spots outwards from the
// base or (`inwards`) from its far end, from cell `next` on. Each cell is a step of the turn's work
// (Battlefield::turnsteps), as each line is; the walk pauses before a cell once the turn has done
// `stop` steps, or where `act` paused, `next` on that cell. True when the phase is over.
template <class Act>
bool walkcells(Battlefield& bf, long long& next, long long stop, bool inwards, Act&& act) {
    const int paths = pathsinuse(bf), spots = spotsinuse(bf);
    const long long cells = static_cast<long long>(paths) * spots;
    for (; next < cells; ++next) {
        if (!bf.turnunit.open) {  // a unit left part-way goes on first, whatever the count
            if (bf.turnsteps >= stop) return false;
            ++bf.turnsteps;
        }
        const int path = static_cast<int>(next / spots) + 1, along = static_cast<int>(next % spots);
        const CellDone done = act(path, inwards ? spots - along : along + 1);
        if (done == CellDone::paused) return false;
        bf.turnunit.open = false;
        if (done == CellDone::phaseover) {
            next = cells;
            break;
        }
    }
    return true;
}

}  // namespace gm::combat
