// A unit on a spot: placing, moving, clearing and a kill write the five entries together, and never
// off the tables.
#include "battle/spot.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gm
