// Arrivals: drawing from the army, the queue, choosing a path, the entry lines, the Unique rule.
#include <gtest/gtest.h>

#include "audio/cues.h"
#include "tests/combat/field.h"

namespace gm::test {
namespace {

struct Arrivals : Field {
    int raider = add(unittype("Raider"));
    // Blocks the entry spots of the given paths.
    void block(std::initializer_list<int> paths) {
        for (int p : paths) invader(p, g.bf.pathspots[p], raider);
    }
};

TEST(Entry, TheLineTellsHowManyEnemiesAreStillToCome) {
    struct Case {
        double enemiesleft;
        int queued;
        const char* ending;
    };
    const Case cases[] = {
        {10, 0, ".  There are 9 more enemies off in the distance."},  // the first arrival of an Easy game
        {2, 0, ".  There is only 1 more enemy in the distance."},    {1, 0, ".  This is the last enemy you must face."},
        {0, 3, ".  There are 2 more enemies off in the distance."},  // queued invaders count too
        {0, 1, ".  This is the last enemy you must face."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        Arrivals f;
        f.g.units.unittypes[f.raider].invadesounds = 2;
        f.block({1, 2, 4});
        f.g.bf.pathspots[3] = 7;
        f.g.bf.enemiesleft = c.enemiesleft;
        f.g.bf.spawnrate = 0.25;
        f.g.bf.spawncharge = c.enemiesleft > 0 ? 1 : 0;
        f.g.bf.List3.assign(c.queued, "1");
        arrivals(f.g);
        ASSERT_EQ(f.lines().size(), 1u);
        EXPECT_EQ(f.lines()[0],
                  std::string("A new invader, Raider, has entered the battlefield at South, spot 7") + c.ending);
        EXPECT_EQ(f.g.bf.List4.size(), 1u);
        EXPECT_EQ(f.occupant(3, 7), f.raider);
        EXPECT_EQ(f.g.bf.occupantside[3][7], 1);
        EXPECT_EQ(f.health(3, 7), 100);
        EXPECT_DOUBLE_EQ(f.g.bf.spawnrate, 0.35);
    }
}

TEST(Entry, ThePathIsDrawnAgainUntilItsEntryIsFree) {
    Arrivals f;
    f.block({1, 2});
    f.g.bf.List3 = {"1"};
    f.script({0.1, 0.3, 0.8});  // North and East are taken, then West
    arrivals(f.g);
    EXPECT_EQ(f.occupant(4, 10), f.raider);
    EXPECT_EQ(f.occupant(3, 10), 0);
    EXPECT_TRUE(f.g.bf.List3.empty());
}

TEST(Entry, ARandomSourceStuckOnATakenPathStillEnds) {
    Arrivals f;
    f.block({1});
    f.g.bf.List3 = {"1"};
    f.fake.rnd.values.assign(20000, 0.0);  // always North
    arrivals(f.g);
    EXPECT_EQ(f.saidcontaining("A new invader"), 1);
    EXPECT_TRUE(f.g.bf.List3.empty());
}

TEST(Entry, WithEveryEntryTakenTheQueueWaitsInOrder) {
    Arrivals f;
    int scout = f.add(unittype("Scout"));
    f.block({1, 2, 3, 4});
    f.g.bf.List3 = {"1", "2"};
    f.g.bf.enemiesleft = 3;
    f.g.bf.spawnrate = 0.5;
    f.g.bf.spawncharge = 1;
    arrivals(f.g);
    EXPECT_TRUE(f.lines().empty());
    ASSERT_EQ(f.g.bf.List3.size(), 3u);
    EXPECT_EQ(f.g.bf.List3[0], "1");
    EXPECT_EQ(f.g.bf.List3[1], "2");
    EXPECT_EQ(f.g.bf.enemiesleft, 2);
    EXPECT_EQ(f.g.bf.spawnrate, 0.5);

    f.g.bf.occupant[2][10] = 0;
    arrivals(f.g);  // draws the fourth into the queue, and the head enters on East
    ASSERT_EQ(f.lines().size(), 1u);
    EXPECT_EQ(f.lines()[0],
              "A new invader, Raider, has entered the battlefield at East, spot 10.  There are 4 more enemies off in "
              "the distance.");
    EXPECT_EQ(f.g.bf.List3.size(), 3u);
    EXPECT_EQ(f.g.bf.List3[0], std::to_string(scout));
}

TEST(Arrivals, AtMostOneInvaderIsDrawnPerTurn) {
    Arrivals f;
    f.g.bf.enemiesleft = 10;
    f.g.bf.spawnrate = 1;
    f.g.bf.spawncharge = 5;
    arrivals(f.g);
    EXPECT_EQ(f.g.bf.enemiesleft, 9);
    EXPECT_EQ(f.g.bf.spawncharge, 5);
    EXPECT_EQ(f.saidcontaining("A new invader"), 1);
}

// When every drawn invader can enter at once.
TEST(Arrivals, TheArmyComesFasterWithEveryEntry) {
    struct Case {
        double spawnrate;
        std::vector<int> turns;  // of turns 1..12 with an arrival
    };
    const Case cases[] = {
        {0.25, {1, 4, 6, 8, 10, 11, 12}},  // Easy
        {0.5, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {0.75, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spawnrate);
        Arrivals f;
        f.g.bf.enemiesleft = 100;
        f.g.bf.spawnrate = c.spawnrate;
        f.g.bf.spawncharge = 1;
        std::vector<int> turns;
        for (int turn = 1; turn <= 12; ++turn) {
            f.newturn();
            arrivals(f.g);
            if (f.saidcontaining("A new invader") == 1) turns.push_back(turn);
            for (int p = 1; p <= 4; ++p) f.g.bf.occupant[p][10] = 0;
        }
        EXPECT_EQ(turns, c.turns);
    }
}

TEST(PickEnemy, NeverDrawsCatapultsOrFriendOnlyTypes) {
    Field f;
    f.add(unittype("Trebuchet", kind::catapult));
    UnitType ally = unittype("Ally");
    ally.side = side::friend_;
    f.add(ally);
    UnitType foe = unittype("Foe");
    foe.side = side::enemy;
    f.add(foe);
    f.script({0.0, 0.4, 0.7});
    EXPECT_EQ(pickenemy(f.g), 3);
    EXPECT_EQ(f.fake.rnd.draws, 3);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(pickenemy(f.g), 3);
}

TEST(PickEnemy, WhenNoTypeMayInvadeTheArmyWaits) {
    struct Case {
        const char* what;
        bool catapult, ally;
    };
    const Case cases[] = {{"no types at all", false, false}, {"only a catapult and an ally", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        if (c.catapult) f.add(unittype("Trebuchet", kind::catapult));
        if (c.ally) {
            UnitType ally = unittype("Ally");
            ally.side = side::friend_;
            f.add(ally);
        }
        EXPECT_EQ(pickenemy(f.g), 0);
        f.g.bf.enemiesleft = 10;
        f.g.bf.spawnrate = 0.5;
        f.g.bf.spawncharge = 1;
        arrivals(f.g);
        EXPECT_EQ(f.g.bf.enemiesleft, 10);
        EXPECT_TRUE(f.g.bf.List3.empty());
        EXPECT_TRUE(f.lines().empty());
    }
}

TEST(Unique, ATypeOnTheFieldIsReplacedByADrawFromAllTypes) {
    Arrivals f;
    f.add(unittype("Scout"));
    f.add(unittype("Trebuchet", kind::catapult));
    f.g.bf.uniquemode = 1;
    f.defender(2, 4, f.raider);  // a defender of the same type counts
    f.g.bf.List3 = {"1"};
    // North; the replacement draws Raider again, then the catapult, which may come this way.
    f.script({0.0, 0.1, 0.9});
    arrivals(f.g);
    EXPECT_EQ(f.occupant(1, 10), 3);
    ASSERT_EQ(f.lines().size(), 1u);
    EXPECT_EQ(f.lines()[0].rfind("A new invader, Trebuchet, has entered the battlefield at North, spot 10", 0), 0u);
}

TEST(Unique, AnInvaderThatEnteredThisTurnCountsForTheNextOne) {
    struct Case {
        const char* what;
        int firstspot;  // where the first of two raiders enters, on North
        bool swapped;   // whether the second is then swapped for a scout
    };
    const Case cases[] = {
        {"on the field", 10, true},
        {"past the spots in use, where no look at the field sees it", 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arrivals f;
        int scout = f.add(unittype("Scout"));
        f.g.bf.uniquemode = 1;
        f.g.bf.pathspots[1] = c.firstspot;
        f.g.bf.List3 = {"1", "1"};
        // North and its sound, East, then a scout should the second raider be swapped, and its sound.
        f.script({0.0, 0.0, 0.3, 0.9, 0.0});
        arrivals(f.g);
        EXPECT_EQ(f.occupant(1, c.firstspot), f.raider);
        EXPECT_EQ(f.occupant(2, 10), c.swapped ? scout : f.raider);
        EXPECT_EQ(f.fake.rnd.draws, c.swapped ? 5 : 4);
        EXPECT_TRUE(f.g.bf.List3.empty());
    }
}

TEST(Unique, AfterTenTestsPerTypeTheInvaderGoesBackToTheArmy) {
    Arrivals f;
    int scout = f.add(unittype("Scout"));
    f.g.bf.uniquemode = 1;
    f.invader(2, 4, f.raider);
    f.invader(3, 6, scout);
    f.g.bf.List3 = {"1"};
    f.g.bf.spawnrate = 0.5;
    arrivals(f.g);
    EXPECT_TRUE(f.g.bf.List3.empty());
    EXPECT_EQ(f.g.bf.enemiesleft, 1);
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(f.g.bf.spawnrate, 0.5);
    EXPECT_EQ(f.fake.rnd.draws, 1 + 19);  // the path, then a replacement after each of 19 failed tests
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(f.occupant(p, 10), 0);
}

}  // namespace
}  // namespace gm::test
