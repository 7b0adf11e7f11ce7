// Reading the field by ear: F5 on a unit, F6's count per path, the path overview (P) and the jumps
// from unit to unit along a path (Ctrl+Left, Ctrl+Right).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/ui_game.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;

struct FieldGame : UiGame {
    FieldGame() {
        archer = addtype({.name = "Archer", .side = side::friend_});
        raider = addtype({.name = "Raider", .side = side::enemy, .health = 30});
        place(1, 2, archer);
        place(1, 6, raider, 1);
        place(1, 8, raider, 1);
        g.bf.occupanthealth[1][8] = 12;
        place(3, 4, raider, 1);
        g.bf.turn = 2;
        cursor(1, 1);
    }
    int archer, raider;
};

TEST(FieldReading, WhereAmIOnAUnitTellsItAsTheArrowsDo) {
    FieldGame t;
    t.cursor(1, 2);
    EXPECT_EQ(t.key(vk::f5), "North, spot 2, turn 2.  Archer is defending this position with 10 of 10 health.");
    EXPECT_THAT(t.mp3s(), ElementsAre(t.g.units.unittypes[t.archer].folder + "\\selected1.mp3"));
    t.cursor(1, 8);
    EXPECT_EQ(t.key(vk::f5),
              "North, spot 8, turn 2.  The enemy Raider is charging through this location with 12 of 30 health.");
    t.cursor(1, 1);
    EXPECT_EQ(t.key(vk::f5), "North, spot 1, turn 2.  Defending this location produces 2 fluffy points each turn.");
}

TEST(FieldReading, TheThreatOverviewCountsTheInvadersOfEachPath) {
    FieldGame t;
    EXPECT_EQ(t.key(vk::f6),
              "South: Raider at spot 4, 30 of 30 health, 4 spots from your base.  North: Raider at spot 6, 30 of 30 "
              "health, 6 spots from your base, 2 invaders on this path.  No more invaders to come.");
}

TEST(FieldReading, ThePathOverviewNamesLengthEntryAndEveryUnit) {
    FieldGame t;
    EXPECT_EQ(t.key('P'),
              "North, 10 spots, invaders enter on spot 10.  Defenders: Archer on spot 2.  Invaders: Raider on spot 6, "
              "Raider on spot 8.");
    t.cursor(2, 5);
    EXPECT_EQ(t.key('P'), "East, 10 spots, invaders enter on spot 10.  No defenders.  No invaders.");
    EXPECT_EQ(t.g.cursor.cursorspot, 5) << "the overview moved the cursor";
}

TEST(FieldReading, CtrlArrowsJumpToTheNextUnitOnThePath) {
    FieldGame t;
    EXPECT_THAT(t.keys({{vk::right, mod::ctrl},
                        {vk::right, mod::ctrl},
                        {vk::right, mod::ctrl},
                        {vk::right, mod::ctrl},
                        {vk::left, mod::ctrl}}),
                ElementsAre("North, spot 2.  Archer is defending this position with 10 of 10 health.",
                            "North, spot 6.  The enemy Raider is charging through this location with 30 of 30 health.",
                            "North, spot 8.  The enemy Raider is charging through this location with 12 of 30 health.",
                            "No unit farther from your base on this path.",
                            "North, spot 6.  The enemy Raider is charging through this location with 30 of 30 health."));
    EXPECT_EQ(t.g.cursor.cursorspot, 6);
    t.cursor(2, 5);
    EXPECT_EQ(t.key(vk::left, mod::ctrl), "No unit nearer your base on this path.");
    EXPECT_EQ(t.g.cursor.cursorspot, 5);
}

}  // namespace
}  // namespace gm::test
