// A unit on a spot: placing, moving, clearing and a kill write the five entries together, and never
// off the tables.
#include "battle/spot.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>

#include "tests/combat/field.h"

namespace gm {
namespace {

using Entries = std::tuple<int, int, double, double, double>;

Entries entries(const Battlefield& bf, int path, int spot) {
    return {bf.occupant[path][spot], bf.occupantside[path][spot], bf.occupanthealth[path][spot],
            bf.attackcharge[path][spot], bf.movecharge[path][spot]};
}

void fill(Battlefield& bf, int path, int spot, Entries e) {
    std::tie(bf.occupant[path][spot], bf.occupantside[path][spot], bf.occupanthealth[path][spot],
             bf.attackcharge[path][spot], bf.movecharge[path][spot]) = e;
}

const Entries kEmpty{0, 0, 0, 0, 0};
const Entries kCharged{3, 1, 12.5, 0.25, 0.5};

TEST(UnitOnASpot, EachHelperWritesWhatItShould) {
    struct Case {
        const char* what;
        void (*act)(Battlefield&);
        Entries at0, at2, at3;  // path 1: the base and spots 2 and 3, starting with kCharged on spot 3
    };
    const Case cases[] = {
        {"a move carries all five and leaves the spot empty", [](Battlefield& bf) { moveunit(bf, 1, 3, 2); }, kEmpty,
         kCharged, kEmpty},
        {"a move into the base", [](Battlefield& bf) { moveunit(bf, 1, 3, 0); }, kCharged, kEmpty, kEmpty},
        {"placing starts fresh over what stood there", [](Battlefield& bf) { placeunit(bf, 1, 3, 7, 0, 40); }, kEmpty,
         kEmpty, Entries{7, 0, 40, 0, 0}},
        {"clearing empties all five", [](Battlefield& bf) { clearspot(bf, 1, 3); }, kEmpty, kEmpty, kEmpty},
        {"a kill takes the type and the health only", [](Battlefield& bf) { killunit(bf, 1, 3); }, kEmpty, kEmpty,
         Entries{0, 1, 0, 0.25, 0.5}},
        {"off the tables nothing is written",
         [](Battlefield& bf) {
             placeunit(bf, kMaxPaths + 1, 3, 7, 0, 40);
             placeunit(bf, 1, -1, 7, 0, 40);
             moveunit(bf, 1, 3, kMaxSpots + 1);
             moveunit(bf, -1, 3, 2);
             clearspot(bf, 1, kMaxSpots + 1);
             killunit(bf, -1, 3);
         },
         kEmpty, kEmpty, kCharged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Field f;
        fill(f.g.bf, 1, 3, kCharged);
        c.act(f.g.bf);
        EXPECT_EQ(entries(f.g.bf, 1, 2), c.at2);
        EXPECT_EQ(entries(f.g.bf, 1, 3), c.at3);
        EXPECT_EQ(entries(f.g.bf, 1, 0), c.at0);
    }
}

// The bounds of the field's tables at each edge: the spot tables take the base and path 0, a path's
// spots do not, and the path tables reach every path of the spot tables.
TEST(FieldBounds, EachEdgeOfTheTables) {
    struct Case {
        int path, spot;
        bool onfield, onpath, inpathtables;
    };
    const Case cases[] = {
        {1, 1, true, true, true},
        {kMaxPaths, kMaxSpots, true, true, true},
        {0, 1, true, false, true},
        {1, 0, true, false, true},
        {kMaxPaths + 1, 1, false, false, true},
        {kMaxSpots, 1, false, false, true},
        {kMaxSpots + 1, 1, false, false, false},
        {1, kMaxSpots + 1, false, false, true},
        {-1, 1, false, false, false},
        {1, -1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.path) + ", " + std::to_string(c.spot));
        EXPECT_EQ(onfield(c.path, c.spot), c.onfield);
        EXPECT_EQ(onpath(c.path, c.spot), c.onpath);
        EXPECT_EQ(inpathtables(c.path), c.inpathtables);
    }
}

// The counts a damaged saved game may hold are walked only within the tables.
TEST(FieldBounds, CountsInUseStayWithinTheTables) {
    struct Case {
        int count, paths, spots;
    };
    const Case cases[] = {
        {-5, 0, 0}, {0, 0, 0}, {4, 4, 4}, {kMaxPaths + 1, kMaxPaths, kMaxPaths + 1}, {INT_MAX, kMaxPaths, kMaxSpots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Ground ground;
        ground.pathcount = ground.maxspots = c.count;
        EXPECT_EQ(pathsinuse(ground), c.paths);
        EXPECT_EQ(spotsinuse(ground), c.spots);
    }
}

}  // namespace
}  // namespace gm
