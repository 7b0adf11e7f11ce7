// Invaders on the move: advancing towards the base, the defeat, and the arrivals from the army.
#include <optional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/combat.h"
#include "battle/spot.h"
#include "content/content.h"
#include "content/kinds.h"

namespace gm {
namespace {

using combat::choose;
using combat::isinvader;
using combat::unitat;

// A path choice that keeps missing a free entry spot (a random source gone wrong) takes the first
// free one after this many draws instead of spinning.
constexpr int kMaxPathDraws = 10000;
// Likewise for pickenemy's draws, which only run once some type is known to qualify.
constexpr int kMaxEnemyDraws = 100000;

void movecharge(Game& g, int path, int spot, double speed) {
    double& charge = g.bf.movecharge[path][spot];
    // A speed of 0 or less (or not a number) never charges: such an invader holds its ground.
    if (speed > 0 && charge < 1) charge += 1 / speed;
}

// Moves the invader on the spot when it is charged and the way is free; true when it took the base.
bool advance(Game& g, int path, int spot) {
    const UnitType& inv = *unitat(g, path, spot);
    movecharge(g, path, spot, inv.speed);
    if (!(g.bf.movecharge[path][spot] >= 1) || unitat(g, path, spot - 1)) return false;
    int type = g.bf.occupant[path][spot];
    int to = spot - 1;
    moveunit(g.bf, path, spot, to);
    // Built in one string: on a full field nearly every invader steps, each with its line.
    std::string text;
    text.reserve(g.bf.pathname[path].size() + inv.name.size() + 96);  // the longest ending fits
    appendlocation(text, g, path, to, false);
    text += "invader ";
    text += inv.name;
    if (to >= 1) {
        text += " charged ahead from spot ";
        appendnumtext(text, spot);
        text += " to spot ";
        appendnumtext(text, to);
        text += ".";
        addevent(g, std::move(text), unitsound(g, type, soundfamily::move));
        return false;
    }
    // endturn ends the turn when it hears of this: the game is over.
    text += " charged into your base and destroyed it!  Game over, you lose.";
    addevent(g, std::move(text), unitsound(g, type, soundfamily::move));
    return true;
}

// Its callers give a path of 1..kMaxPaths, so only the entry spot can lie off a path.
bool entryfree(const Game& g, int path) {
    int spot = g.bf.pathspots[path];
    return onpath(path, spot) && !unitat(g, path, spot);
}

int freeentries(const Game& g) {
    int count = 0;
    for (int path = 1; path <= pathsinuse(g.bf); ++path) count += entryfree(g, path) ? 1 : 0;
    return count;
}

// Draws paths until one has a free entry spot; the caller has made sure one does.
int choosepath(Game& g) {
    int paths = pathsinuse(g.bf);
    for (int draws = 0; draws < kMaxPathDraws; ++draws) {
        int path = choose(g, paths);
        if (entryfree(g, path)) return path;
    }
    for (int path = 1; path <= paths; ++path) {
        if (entryfree(g, path)) return path;
    }
    return 0;
}

// The type number at the head of the queue, or 0 when the text is no type of the table.
int queuehead(const Game& g) {
    std::optional<double> number = readnumber(g.bf.List3.front());
    if (!number || *number < 1 || *number > combat::unitsinuse(g) || *number != std::floor(*number)) return 0;
    return static_cast<int>(*number);
}

// Which types stand anywhere on spots 1..maxspots, defender or invader.
std::vector<bool> typesonfield(const Game& g) {
    std::vector<bool> present(combat::unitsinuse(g) + 1, false);
    for (int path = 1; path <= pathsinuse(g.bf); ++path) {
        for (int spot = 1; spot <= spotsinuse(g.bf); ++spot) {
            if (unitat(g, path, spot)) present[g.bf.occupant[path][spot]] = true;
        }
    }
    return present;
}

// In Unique mode a type already on the field is swapped for another drawn from all types; after
// 10 * unitcount failed tests the invader goes back into the army. True when the head may enter.
bool uniquerule(Game& g, const std::vector<bool>& present) {
    int type = queuehead(g);
    for (int tries = 0;;) {
        if (!present[type]) return true;
        ++tries;
        if (tries >= 10 * combat::unitsinuse(g)) {
            g.bf.enemiesleft += 1;
            g.bf.List3.erase(g.bf.List3.begin());
            return false;
        }
        type = choose(g, combat::unitsinuse(g));
        g.bf.List3.front() = numtext(type);
    }
}

std::string stillcoming(double left) {
    if (left == 0) return ".  This is the last enemy you must face.";
    if (left == 1) return ".  There is only 1 more enemy in the distance.";
    return ".  There are " + numtext(left) + " more enemies off in the distance.";
}

void enter(Game& g, int path, int type) {
    Battlefield& bf = g.bf;
    int spot = bf.pathspots[path];
    placeunit(bf, path, spot, type, fieldside::invader, g.units.unittypes[type].health);
    double left = static_cast<double>(bf.List3.size()) + bf.enemiesleft - 1;
    addevent(g,
             "A new invader, " + g.units.unittypes[type].name + ", has entered the battlefield at " +
                 bf.pathname[path] + ", spot " + numtext(spot) + stillcoming(left),
             unitsound(g, type, soundfamily::invade));
    bf.List3.erase(bf.List3.begin());
    bf.spawnrate += 0.1;
}

// One invader from the head of the queue onto a free entry spot. In Unique mode `present` holds the
// types on the field: the field is looked over once for all of a turn's arrivals, not once for each,
// and each invader that enters is added as a new look would find it.
void entry(Game& g, std::vector<bool>& present) {
    int path = choosepath(g);
    if (path == 0) return;
    // A queue entry that names no type (left from a game with another table) is dropped.
    if (queuehead(g) == 0) {
        g.bf.List3.erase(g.bf.List3.begin());
        return;
    }
    if (g.bf.uniquemode == 1) {
        if (present.empty()) present = typesonfield(g);
        if (!uniquerule(g, present)) return;
    }
    const int type = queuehead(g), spot = g.bf.pathspots[path];
    enter(g, path, type);
    if (!present.empty() && spot >= 1 && spot <= spotsinuse(g.bf)) present[type] = true;
}

}  // namespace

bool invadermovement(Game& g, long long& next, long long stop, bool& baselost) {
    return combat::walkcells(g.bf, next, stop, false, [&](int path, int spot) {
        baselost = isinvader(g, path, spot) && advance(g, path, spot);
        return baselost ? combat::CellDone::phaseover : combat::CellDone::next;
    });
}

bool invadermovement(Game& g) {
    long long next = 0;
    bool baselost = false;
    invadermovement(g, next, kWholePhase, baselost);
    return baselost;
}

int pickenemy(Game& g) {
    auto mayinvade = [&](int type) {
        const UnitType& u = g.units.unittypes[type];
        return !unitkind(u.kind).neverinvades && u.side != side::friend_;
    };
    int count = combat::unitsinuse(g);
    int first = 0;
    for (int type = count; type >= 1; --type) {
        if (mayinvade(type)) first = type;
    }
    if (first == 0) return 0;
    for (int draws = 0; draws < kMaxEnemyDraws; ++draws) {
        int type = choose(g, count);
        if (mayinvade(type)) return type;
    }
    return first;
}

void arrivals(Game& g) {
    Battlefield& bf = g.bf;
    bf.spawncharge += bf.spawnrate;
    if (bf.spawncharge >= 1 && bf.enemiesleft > 0) {
        // With no type that may invade, nothing is drawn and the army waits.
        if (int type = pickenemy(g); type != 0) {
            bf.List3.push_back(numtext(type));
            bf.enemiesleft -= 1;
            bf.spawncharge -= 1;
        }
    }
    if (bf.List3.empty()) return;
    int entries = std::min(freeentries(g), static_cast<int>(bf.List3.size()));
    std::vector<bool> present;
    for (int i = 0; i < entries && !bf.List3.empty(); ++i) entry(g, present);
}

}  // namespace gm
