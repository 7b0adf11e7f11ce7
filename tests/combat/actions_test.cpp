// Defender and invader actions: the scans by kind, shields, the readiness charge, work, theft, damage, victory.
#include <gtest/gtest.h>

#include "audio/cues.h"
#include "tests/combat/field.h"

namespace gm::test {
namespace {

struct Piece {
    int spot;
    int kind;
    int side;
    int health = 100;
};

struct ScanCase {
    const char* what;
    int side;  // of the attacker
    int kind, minrange, range, from;
    std::vector<Piece> others;
    std::vector<int> struck;
    const char* absorbs;  // the absorb line expected, or null
};

// Every scan runs on path 1 with a 10-gold attack against units of health 100 (or less, to be killed).
TEST(Scans, StrikeTheRightSpotsAndStopAtStandingShields) {
    const char* guarded = "Bulwark absorbs the attack and shields any enemies behind it.";
    const char* friends = "Bulwark absorbs the attack and shields any friends behind it.";
    const int S = kind::soldier, P = kind::piercing, C = kind::catapult, H = kind::shield;
    const ScanCase cases[] = {
        {"a soldier hits only the first invader", 0, S, 1, 3, 1, {{2, S, 1}, {4, S, 1}}, {2}, nullptr},
        {"piercing stops at a standing shield", 0, P, 1, 3, 1, {{2, S, 1}, {3, H, 1}, {4, S, 1}}, {2, 3}, guarded},
        {"piercing passes a shield it kills", 0, P, 1, 3, 1, {{2, S, 1}, {3, H, 1, 10}, {4, S, 1}}, {2, 3, 4}, nullptr},
        {"a soldier striking a shield gets no absorb line", 0, S, 1, 1, 1, {{2, H, 1}}, {2}, nullptr},
        {"a catapult pierces", 0, C, 1, 3, 1, {{2, S, 1}, {3, S, 1}, {4, S, 1}}, {2, 3, 4}, nullptr},
        {"a shield defender pierces", 0, H, 1, 3, 1, {{2, S, 1}, {3, S, 1}}, {2, 3}, nullptr},
        {"defenders in the window are passed over", 0, P, 1, 3, 1, {{2, S, 0}, {3, S, 1}}, {3}, nullptr},
        {"minrange leaves the near spots alone", 0, P, 2, 3, 1, {{2, S, 1}, {3, S, 1}, {4, S, 1}}, {3, 4}, nullptr},
        {"a window wholly beyond maxspots does nothing", 0, P, 1, 3, 10, {{11, S, 1}}, {}, nullptr},
        {"a window ends at maxspots", 0, P, 1, 5, 8, {{9, S, 1}, {10, S, 1}, {11, S, 1}}, {9, 10}, nullptr},
        {"range 0 never strikes", 0, S, 0, 0, 1, {{2, S, 1}}, {}, nullptr},
        {"minrange above range never strikes", 0, P, 3, 2, 1, {{2, S, 1}, {3, S, 1}, {4, S, 1}}, {}, nullptr},
        {"a blocked soldier invader hits only the first", 1, S, 0, 3, 5, {{4, S, 0}, {3, S, 0}}, {4}, nullptr},
        {"a piercing invader stops at a shield", 1, P, 0, 3, 5, {{4, S, 0}, {3, H, 0}, {2, S, 0}}, {4, 3}, friends},
        {"and passes a shield it kills", 1, P, 0, 3, 5, {{4, S, 0}, {3, H, 0, 10}, {2, S, 0}}, {4, 3, 2}, nullptr},
        {"invaders ignore minrange", 1, P, 2, 2, 5, {{4, S, 0}, {3, S, 0}}, {4, 3}, nullptr},
        {"the inward scan ends at spot 1", 1, P, 0, 5, 2, {{1, S, 0}}, {1}, nullptr},
        {"an invader with a free spot in front does not strike", 1, P, 0, 3, 5, {{3, S, 0}}, {}, nullptr},
        {"an invader blocked by an invader waits without striking", 1, P, 0, 3, 5, {{4, S, 1}, {3, S, 0}}, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        UnitType attacker = unittype("Striker", c.kind);
        attacker.minrange = c.minrange;
        attacker.range = c.range;
        f.put(1, c.from, f.add(attacker), c.side);
        for (const Piece& piece : c.others) {
            UnitType u = unittype(piece.kind == kind::shield ? "Bulwark" : "Grunt", piece.kind);
            u.rof = 0;  // only the attacker acts
            u.health = piece.health;
            f.put(1, piece.spot, f.add(u), piece.side);
        }
        if (c.side == 0) {
            defenderactions(f.g);
        } else {
            invaderactions(f.g);
        }
        std::vector<int> struck;
        for (const Piece& piece : c.others) {
            if (f.occupant(1, piece.spot) == 0 || f.health(1, piece.spot) < piece.health) struck.push_back(piece.spot);
        }
        EXPECT_EQ(struck, c.struck);
        EXPECT_EQ(f.saidcontaining(" absorbs the attack"), c.absorbs ? 1 : 0);
        if (c.absorbs) {
            EXPECT_TRUE(f.said(c.absorbs));
            EXPECT_EQ(f.lines().back(), c.absorbs);
        }
        EXPECT_EQ(f.g.bf.List1.size(), f.g.bf.List4.size());
    }
}

TEST(Scans, TheAbsorbLineSoundsTheShieldsSelectedSound) {
    Field f;
    UnitType lancer = unittype("Lancer", kind::piercing);
    lancer.range = 2;
    f.defender(1, 1, f.add(lancer));
    UnitType wall = unittype("Bulwark", kind::shield);
    wall.selectedsounds = 1;
    f.invader(1, 2, f.add(wall));
    defenderactions(f.g);
    ASSERT_FALSE(f.g.bf.List4.empty());
    EXPECT_EQ(f.lines().back(), "Bulwark absorbs the attack and shields any enemies behind it.");
    EXPECT_EQ(f.g.bf.List4.back(), unitsound(f.g, 2, soundfamily::selected));
}

// Work messages per turn of an economy defender, over thirteen turns.
TEST(Charge, ActsOncePerWholeChargeAtItsRate) {
    struct Case {
        double rof;
        std::vector<int> actions;  // turn 1..13
    };
    const Case cases[] = {
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {0.5, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {2, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
        {3, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}},
        // Six sixths sum to just under 1 in binary: the first action comes in the seventh turn.
        {6, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rof);
        Field f;
        UnitType miller = unittype("Miller", kind::economy);
        miller.rof = c.rof;
        f.defender(1, 3, f.add(miller));
        std::vector<int> actions;
        for (int turn = 1; turn <= 13; ++turn) {
            f.newturn();
            defenderactions(f.g);
            actions.push_back(f.saidcontaining("has worked to produce"));
        }
        EXPECT_EQ(actions, c.actions);
    }
}

// A unit that acts very often spends its whole charge; only a charge no turn could finish is cut off.
TEST(Charge, AVeryFastUnitActsItsFullRateAndOnlyARunawayChargeIsCut) {
    struct Case {
        double rof;
        int actions;
    };
    const Case cases[] = {
        {0.0001, 10000},                       // 10,000 actions: all of them
        {1e-7, kMaxActionsOfRunawayCharge},    // ten million: cut off
        {1e-320, kMaxActionsOfRunawayCharge},  // an infinite charge: cut off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rof);
        Field f;
        UnitType miller = unittype("Miller", kind::economy);
        miller.rof = c.rof;
        f.defender(1, 3, f.add(miller));
        defenderactions(f.g);
        EXPECT_EQ(f.saidcontaining("has worked to produce"), c.actions);
        EXPECT_LT(f.g.bf.attackcharge[1][3], 1);
    }
}

TEST(Charge, TwoActionsInOneTurnShareTheAttackRolls) {
    Field f;
    UnitType miller = unittype("Miller", kind::economy);
    miller.rof = 0.5;
    miller.goldattack = 0;
    miller.goldattackdie = 4;
    miller.goldattackrandom = 1;
    f.defender(1, 3, f.add(miller));
    f.script({0.5, 0, 0, 0.99, 0.99, 0.99, 0.99});
    defenderactions(f.g);
    std::string line = locationprefix(f.g, 1, 3, true) + "Miller has worked to produce 3 fluffy points for your team.";
    EXPECT_EQ(f.lines(), (std::vector<std::string>{line, line}));
    EXPECT_EQ(f.g.bf.fluffypoints, 6);
}

TEST(Work, TheAmountsPhraseNamesWhatWasProduced) {
    struct Case {
        int gold, silver, bronze;
        const char* phrase;  // null: the place alone
    };
    const Case cases[] = {
        {5, 0, 0, "5 fluffy points for your team."},
        {0, 4, 0, "4 confusion points for your team."},
        {0, 0, 3, "3 anger points for your team."},
        {5, 4, 0, "5 fluffy and 4 confusion points for your team."},
        {0, 4, 3, "4 confusion and 3 anger points for your team."},
        {5, 0, 3, "5 fluffy and 3 anger points for your team."},
        {5, 4, 3, "5 fluffy, 4 confusion, and 3 anger points for your team."},
        {0, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase ? c.phrase : "nothing");
        Field f;
        UnitType miller = unittype("Miller", kind::economy);
        miller.goldattack = c.gold;
        miller.silverattack = c.silver;
        miller.bronzeattack = c.bronze;
        f.defender(2, 3, f.add(miller));
        defenderactions(f.g);
        std::string place = locationprefix(f.g, 2, 3, true);
        ASSERT_EQ(f.lines().size(), 1u);
        EXPECT_EQ(f.lines()[0], c.phrase ? place + "Miller has worked to produce " + c.phrase : place);
        EXPECT_EQ(f.g.bf.fluffypoints, c.gold);
        EXPECT_EQ(f.g.bf.confusionpoints, c.silver);
        EXPECT_EQ(f.g.bf.angerpoints, c.bronze);
    }
}

TEST(Theft, TakesWhatThePlayerHasUpToTheInvadersAmounts) {
    struct Case {
        double fluffy, confusion, anger;         // the player's points before
        double leftfluffy, leftconf, leftanger;  // after
        const char* phrase;                      // null: the place alone
    };
    const Case cases[] = {
        {10, 2, 0, 5, 0, 0, "5 fluffy and 2 confusion points from your team."},
        {100, 100, 100, 95, 95, 95, "5 fluffy, 5 confusion, and 5 anger points from your team."},
        {0, 0, 1, 0, 0, 0, "1 anger points from your team."},
        {0, 0, 0, 0, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase ? c.phrase : "nothing to steal");
        Field f;
        UnitType thief = unittype("Pilferer", kind::economy);
        thief.goldattack = thief.silverattack = thief.bronzeattack = 5;
        f.invader(3, 6, f.add(thief));
        f.g.bf.fluffypoints = c.fluffy;
        f.g.bf.confusionpoints = c.confusion;
        f.g.bf.angerpoints = c.anger;
        invaderactions(f.g);
        std::string place = locationprefix(f.g, 3, 6, true);
        ASSERT_EQ(f.lines().size(), 1u);
        EXPECT_EQ(f.lines()[0], c.phrase ? place + "Invader Pilferer has worked to steal " + c.phrase : place);
        EXPECT_EQ(f.g.bf.List4[0], unitsound(f.g, 1, soundfamily::attack));
        EXPECT_EQ(f.g.bf.fluffypoints, c.leftfluffy);
        EXPECT_EQ(f.g.bf.confusionpoints, c.leftconf);
        EXPECT_EQ(f.g.bf.angerpoints, c.leftanger);
    }
}

TEST(Theft, ABlockedThiefWithRof2StrikesEveryTurnAndNeverSteals) {
    Field f;
    UnitType thief = unittype("Pilferer", kind::economy);
    thief.rof = 2;
    f.invader(1, 3, f.add(thief));
    UnitType wall = unittype("Wall");
    wall.health = 1000;
    f.defender(1, 2, f.add(wall));
    f.g.bf.fluffypoints = f.g.bf.confusionpoints = f.g.bf.angerpoints = 50;
    for (int turn = 1; turn <= 4; ++turn) {
        f.newturn();
        invaderactions(f.g);
        EXPECT_EQ(f.lines(), std::vector<std::string>{"At North, spot 3, invader Pilferer attacks Wall at spot 2, "
                                                      "dealing 10 damage!"})
            << "turn " << turn;
    }
    EXPECT_EQ(f.health(1, 2), 960);
    EXPECT_EQ(f.g.bf.fluffypoints, 50);
}

TEST(Strike, DamageIsSummedInWholeHundredthsThroughArmour) {
    struct Case {
        int g, s, b, ga, sa, ba;
        double damage;
    };
    const Case cases[] = {
        {1, 19, 1, 99, 89, 10, 3},                                  // 0.01 + 2.09 + 0.9 would come to 2.99... in binary
        {10, 0, 0, 0, 0, 0, 10},        {7, 0, 0, 50, 0, 0, 3},     // 3.5 is truncated
        {3, 3, 3, 50, 50, 50, 4},       {10, 0, 0, -20, 0, 0, 12},  // negative armour adds damage
        {10, 10, 10, 100, 100, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.g << " " << c.s << " " << c.b << " against " << c.ga << " " << c.sa << " "
                                        << c.ba);
        Field f;
        UnitType guard = unittype("Guard");
        guard.goldattack = c.g;
        guard.silverattack = c.s;
        guard.bronzeattack = c.b;
        f.defender(1, 1, f.add(guard));
        UnitType raider = unittype("Raider");
        raider.health = 1000;
        raider.goldarmor = c.ga;
        raider.silverarmor = c.sa;
        raider.bronzearmor = c.ba;
        f.invader(1, 2, f.add(raider));
        defenderactions(f.g);
        EXPECT_EQ(f.health(1, 2), 1000 - c.damage);
        EXPECT_EQ(f.lines(), std::vector<std::string>{"At North, spot 1, Guard attacks the invader Raider at spot 2, "
                                                      "dealing " +
                                                      numtext(c.damage) + " damage!"});
    }
}

TEST(Strike, RollsAttackOncePerTurnAndArmourAfreshForEveryStrike) {
    Field f;
    UnitType guard = unittype("Guard");
    guard.rof = 0.5;
    guard.goldattack = 2;  // 2 + a roll of 1 to 6
    guard.goldattackdie = 6;
    guard.goldattackrandom = 1;
    f.defender(1, 1, f.add(guard));
    UnitType raider = unittype("Raider");
    raider.health = 1000;
    raider.goldarmor = 0;  // a roll of 1 to 100
    raider.goldarmordie = 100;
    raider.goldarmorrandom = 1;
    f.invader(1, 2, f.add(raider));
    // Gold 2 + 3 + 1; first armour 1, the second 100 whichever draw the strike's sound took.
    f.script({0.5, 0, 0, 0, 0, 0, 0.995, 0.995, 0.995, 0.995});
    defenderactions(f.g);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{
                             "At North, spot 1, Guard attacks the invader Raider at spot 2, dealing 5 damage!",
                             "At North, spot 1, Guard attacks the invader Raider at spot 2, dealing 0 damage!"}));
}

TEST(Strike, WoundsWhenCrossingHalfHealthAndKills) {
    struct Case {
        double before, damage;
        std::vector<std::string> after;  // lines after the strike line
    };
    const std::string hurt = "Invader Raider at North, spot 2 has fallen below 50% health.";
    const std::string dead = "Invader Raider falls down dead at North, spot 2.";
    const Case cases[] = {
        {100, 40, {}}, {100, 50, {hurt}}, {60, 20, {hurt}}, {50, 10, {}}, {10, 10, {dead}}, {5, 10, {dead}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " - " << c.damage);
        Field f;
        UnitType guard = unittype("Guard");
        guard.goldattack = static_cast<int>(c.damage);
        f.defender(1, 1, f.add(guard));
        f.invader(1, 2, f.add(unittype("Raider")));
        f.g.bf.occupanthealth[1][2] = c.before;
        f.g.bf.enemiesleft = 5;  // no victory here
        defenderactions(f.g);
        ASSERT_EQ(f.lines().size(), 1 + c.after.size());
        EXPECT_EQ(std::vector<std::string>(f.lines().begin() + 1, f.lines().end()), c.after);
        bool killed = c.before <= c.damage;
        EXPECT_EQ(f.occupant(1, 2), killed ? 0 : 2);
        EXPECT_EQ(f.health(1, 2), killed ? 0 : c.before - c.damage);
        if (killed) {
            EXPECT_NE(f.lines()[0].find(" kills the invader Raider at spot 2"), std::string::npos);
        }
    }
}

TEST(Victory, FollowsTheKillOfTheLastInvaderOnly) {
    struct Case {
        const char* what;
        double enemiesleft;
        bool queued, another, onbase;
        bool victory;
    };
    const Case cases[] = {
        {"the last invader", 0, false, false, false, true},
        {"an invader on the base is not counted", 0, false, false, true, true},
        {"more to be drawn", 1, false, false, false, false},
        {"one waiting in the queue", 0, true, false, false, false},
        {"another still on the field", 0, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        UnitType guard = unittype("Guard");
        guard.goldattack = 200;
        int g = f.add(guard);
        int r = f.add(unittype("Raider"));
        f.defender(1, 1, g);
        f.invader(1, 2, r);
        f.g.bf.enemiesleft = c.enemiesleft;
        if (c.queued) f.g.bf.List3.push_back("2");
        if (c.another) f.invader(3, 9, r);
        if (c.onbase) f.invader(2, 0, r);
        defenderactions(f.g);
        EXPECT_EQ(victorycheck(f.g), c.victory ? 1 : 0);
        ASSERT_GE(f.lines().size(), 2u);
        const char* won = "You have defeated the last remaining enemy!  You are victorious!";
        if (c.victory) {
            ASSERT_EQ(f.lines().size(), 3u);
            EXPECT_EQ(f.lines()[1], "Invader Raider falls down dead at North, spot 2.");
            EXPECT_EQ(f.lines()[2], won);
            EXPECT_EQ(f.g.bf.List4[2], contentpath(f.g, cue::victory));
        } else {
            EXPECT_FALSE(f.said(won));
        }
    }
}

TEST(Charge, UnitsThatCanNeverActOrMoveLetTheTurnComplete) {
    Field f;
    UnitType idle = unittype("Idle");
    idle.rof = 0;
    idle.speed = 0;
    int t = f.add(idle);
    f.defender(1, 1, t);
    f.invader(1, 2, t);
    f.invader(2, 5, t);
    f.g.bf.spawnrate = 0.25;
    for (int turn = 1; turn <= 3; ++turn) endturn(f.g);
    EXPECT_EQ(f.lines().back(), "End of turn 3.");
    EXPECT_EQ(f.occupant(2, 5), t);
    EXPECT_EQ(f.health(1, 1), 100);
    EXPECT_EQ(f.health(1, 2), 100);
}

// A damaged saved game: type numbers outside the table, a field larger than the tables, a charge
// rate so small that its charge is infinite. Nothing may read outside a table or run forever.
TEST(DamagedField, StrangeEntriesAreNoUnitsAndTheTurnEnds) {
    Field f;
    UnitType hasty = unittype("Hasty", kind::piercing);
    hasty.rof = 1e-300;
    hasty.range = 9;
    hasty.minrange = -1000000000;
    int h = f.add(hasty);
    f.defender(1, 1, h);
    f.invader(1, 3, h);
    f.g.bf.occupant[1][2] = 999;
    f.g.bf.occupantside[1][2] = 1;
    f.g.bf.occupant[1][4] = -7;
    f.g.bf.occupantside[1][4] = 1;
    f.g.bf.occupant[2][5] = kMaxUnits + 1;
    f.g.bf.occupantside[2][5] = 0;
    f.g.bf.pathcount = 99;
    f.g.bf.maxspots = 9999;
    f.g.bf.pathspots[1] = -3;
    f.g.bf.pathspots[2] = 500;
    f.g.bf.List3 = {"999", "banana", "1"};
    f.g.bf.spawnrate = 1;
    defenderactions(f.g);
    invaderactions(f.g);
    invadermovement(f.g);
    arrivals(f.g);
    EXPECT_EQ(f.g.bf.List1.size(), f.g.bf.List4.size());
    EXPECT_EQ(f.occupant(1, 2), 999);  // not struck: it is no unit
    EXPECT_GT(f.saidcontaining("Hasty attacks"), 0);
}

}  // namespace
}  // namespace gm::test
