// Invader movement: the move charge, advancing with the unit's entries, closing up, the base.
#include <gtest/gtest.h>

#include "audio/cues.h"
#include "tests/combat/field.h"

namespace gm::test {
namespace {

// An invader that entered on spot 10 at the end of turn 1, on a free path.
TEST(Movement, SpeedIsTheTurnsBeforeTheFirstStep) {
    struct Case {
        double speed;
        std::vector<int> steps;  // turns in which it advanced, of turns 2..8
    };
    const Case cases[] = {
        {1, {2, 3, 4, 5, 6, 7, 8}}, {2, {3, 4, 5, 6, 7, 8}}, {2.5, {4, 5, 6, 7, 8}}, {5, {6, 7, 8}}, {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Field f;
        UnitType raider = unittype("Raider");
        raider.speed = c.speed;
        f.invader(2, 10, f.add(raider));
        std::vector<int> steps;
        int at = 10;
        for (int turn = 2; turn <= 8; ++turn) {
            EXPECT_FALSE(invadermovement(f.g));
            if (f.occupant(2, at) == 0) {
                steps.push_back(turn);
                --at;
                EXPECT_EQ(f.occupant(2, at), 1);
            }
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(Movement, ALineOfInvadersClosesUpInOnePhaseCarryingTheirEntries) {
    Field f;
    int r = f.add(unittype("Raider"));
    for (int spot : {2, 3, 4}) {
        f.invader(1, spot, r);
        f.g.bf.movecharge[1][spot] = 1;
        f.g.bf.attackcharge[1][spot] = spot / 10.0;
        f.g.bf.occupanthealth[1][spot] = 50 + spot;
    }
    EXPECT_FALSE(invadermovement(f.g));
    std::string at = locationprefix(f.g, 1, 0, false) + "invader Raider charged ahead from spot ";
    EXPECT_EQ(f.lines(), (std::vector<std::string>{at + "2 to spot 1.", at + "3 to spot 2.", at + "4 to spot 3."}));
    for (int spot : {1, 2, 3}) {
        EXPECT_EQ(f.occupant(1, spot), r);
        EXPECT_EQ(f.g.bf.occupantside[1][spot], 1);
        EXPECT_EQ(f.health(1, spot), 50 + spot + 1);
        EXPECT_EQ(f.g.bf.attackcharge[1][spot], (spot + 1) / 10.0);
        EXPECT_EQ(f.g.bf.movecharge[1][spot], 1);
    }
    EXPECT_EQ(f.occupant(1, 4), 0);
    EXPECT_EQ(f.health(1, 4), 0);
    EXPECT_EQ(f.g.bf.movecharge[1][4], 0);
    EXPECT_EQ(f.g.bf.List4.size(), 3u);
}

TEST(Movement, ABlockedInvaderKeepsItsChargeAndStepsOnceTheWayIsFree) {
    Field f;
    UnitType post = unittype("Post");
    post.speed = 0;  // never moves
    f.invader(1, 2, f.add(post));
    UnitType raider = unittype("Raider");
    raider.speed = 3;
    f.invader(1, 3, f.add(raider));
    for (int turn = 0; turn < 5; ++turn) invadermovement(f.g);
    EXPECT_EQ(f.occupant(1, 2), 1);
    EXPECT_EQ(f.occupant(1, 3), 2);
    EXPECT_TRUE(f.lines().empty());
    f.g.bf.occupant[1][2] = 0;
    invadermovement(f.g);
    EXPECT_EQ(f.occupant(1, 2), 2);
}

TEST(Movement, AnInvaderInTheBaseEndsThePhaseAndBlocksSpot1ForGood) {
    Field f;
    UnitType raider = unittype("Raider");
    raider.movesounds = 1;
    int r = f.add(raider);
    f.invader(1, 1, r);
    f.g.bf.movecharge[1][1] = 1;
    f.invader(2, 3, r);
    f.g.bf.movecharge[2][3] = 1;
    EXPECT_TRUE(invadermovement(f.g));
    ASSERT_EQ(f.lines().size(), 1u);
    EXPECT_EQ(f.lines()[0], locationprefix(f.g, 1, 0, false) +
                                "invader Raider charged into your base and destroyed it!  Game over, you lose.");
    EXPECT_EQ(f.occupant(1, 0), r);
    EXPECT_EQ(f.occupant(2, 3), r);  // the phase stopped before it

    // Later invaders reach spot 1 of that path and wait there, without striking.
    f.newturn();
    f.g.bf.occupant[2][3] = 0;
    f.invader(1, 2, r);
    f.g.bf.movecharge[1][2] = 1;
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_FALSE(invadermovement(f.g));
        invaderactions(f.g);
    }
    EXPECT_EQ(f.occupant(1, 1), r);
    EXPECT_EQ(f.occupant(1, 0), r);
    EXPECT_EQ(f.saidcontaining("attacks"), 0);
    EXPECT_EQ(f.saidcontaining("destroyed"), 0);
}

}  // namespace
}  // namespace gm::test
