// A unit on a spot: its five entries of the field tables (occupant, occupantside, occupanthealth,
// attackcharge, movecharge), written only through these helpers.
#pragma once

#include "battle/battle.h"

namespace gm {

// Off the tables (onfield, content/ground.h) none of these writes anything.

// The spot holds no unit: all five entries 0.
inline void clearspot(Battlefield& bf, int path, int spot) {
    if (!onfield(path, spot)) return;
    bf.occupant[path][spot] = 0;
    bf.occupantside[path][spot] = 0;
    bf.occupanthealth[path][spot] = 0;
    bf.attackcharge[path][spot] = 0;
    bf.movecharge[path][spot] = 0;
}

// A fresh unit of `type` on the spot, hired (fieldside::defender) or entering (fieldside::invader): the
// given health, no charge.
// Off the tables nothing is written.
inline void placeunit(Battlefield& bf, int path, int spot, int type, int side, double health) {
    if (!onfield(path, spot)) return;
    bf.occupant[path][spot] = type;
    bf.occupantside[path][spot] = side;
    bf.occupanthealth[path][spot] = health;
    bf.attackcharge[path][spot] = 0;
    bf.movecharge[path][spot] = 0;
}

// Carries the unit on `from` to `to` of the same path, all five entries, and leaves `from` empty.
inline void moveunit(Battlefield& bf, int path, int from, int to) {
    if (!onfield(path, from) || !onfield(path, to)) return;
    bf.occupant[path][to] = bf.occupant[path][from];
    bf.occupantside[path][to] = bf.occupantside[path][from];
    bf.occupanthealth[path][to] = bf.occupanthealth[path][from];
    bf.attackcharge[path][to] = bf.attackcharge[path][from];
    bf.movecharge[path][to] = bf.movecharge[path][from];
    clearspot(bf, path, from);
}

// A unit killed in a strike: no type and no health left. Its side and charges stay on the spot as they
// always have (a saved game carries them); the next unit placed there sets all five again.
inline void killunit(Battlefield& bf, int path, int spot) {
    if (!onfield(path, spot)) return;
    bf.occupanthealth[path][spot] = 0;
    bf.occupant[path][spot] = 0;
}

}  // namespace gm
