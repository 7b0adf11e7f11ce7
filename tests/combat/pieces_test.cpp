// A turn resolved a piece at a time, as the game does on a full field between keys, is the same turn as
// one resolved whole: the same lines and sounds in the same order, the same field and points after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/combat/field.h"

namespace gm::test {
namespace {

// Defenders that strike and work, invaders that strike back, steal and march, and an army still to
// come: every phase of a turn writes lines, and units die on both sides. `many` adds units of many
// actions a turn, which pieces split: a worker, a thief that steals and strikes, a runaway charge.
struct Fight : Field {
    explicit Fight(int baselost, bool many = false) {
        UnitType guard = unittype("Guard");
        guard.rof = 0.25;  // four strikes a turn
        guard.goldattack = 3;
        guard.range = 4;
        const int g1 = add(guard);
        UnitType miller = unittype("Miller", kind::economy);
        miller.rof = 0.5;
        miller.goldattack = 2;
        const int m = add(miller);
        UnitType imp = unittype("Imp");
        imp.side = side::enemy;
        imp.health = 20;
        imp.speed = 1;
        imp.goldattack = 4;
        const int i = add(imp);
        UnitType thief = unittype("Thief", kind::economy);
        thief.side = side::enemy;
        thief.speed = 2;
        const int t = add(thief);
        for (int p = 1; p <= 4; ++p) {
            defender(p, 1, p % 2 ? g1 : m);
            defender(p, 3, g1);
            for (int s = 5; s <= 10; ++s) invader(p, s, s % 2 ? i : t);
        }
        if (baselost) invader(baselost, 1, i);  // it marches into the base this turn
        if (many) {
            UnitType rapid = unittype("Rapid", kind::economy);
            rapid.rof = 0.01;  // a hundred works
            defender(2, 2, add(rapid));
            UnitType pickpocket = unittype("Pickpocket", kind::economy);
            pickpocket.side = side::enemy;
            pickpocket.rof = 0.05;  // twenty thefts, then twenty strikes at the guard in front
            pickpocket.speed = 0;
            invader(1, 4, add(pickpocket));
            g.bf.attackcharge[4][3] = 1e300;  // a guard whose charge is cut off after its runaway's actions
        }
        g.bf.fluffypoints = 30;
        g.bf.spawnrate = 0.6;
        g.bf.enemiesleft = 5;
    }
};

template <class T>
bool sametable(const SpotTable<T>& a, const SpotTable<T>& b) {
    for (int p = 0; p <= kMaxPaths; ++p)
        for (int s = 0; s <= kMaxSpots; ++s)
            if (a[p][s] != b[p][s]) return false;
    return true;
}

// The sounds without the game's own folder, which each fixture has anew.
std::vector<std::string> sounds(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& f : files) {
        const size_t cue = f.find("\\sounds\\");
        out.push_back(cue == std::string::npos ? f : f.substr(cue));
    }
    return out;
}

void expectsameturn(const Battlefield& a, const Battlefield& b) {
    EXPECT_EQ(a.List1, b.List1);
    EXPECT_EQ(sounds(a.List4), sounds(b.List4));
    EXPECT_EQ(a.List5, b.List5);
    EXPECT_EQ(sounds(a.List6), sounds(b.List6));
    EXPECT_EQ(a.List3, b.List3);
    EXPECT_TRUE(sametable(a.occupant, b.occupant));
    EXPECT_TRUE(sametable(a.occupantside, b.occupantside));
    EXPECT_TRUE(sametable(a.occupanthealth, b.occupanthealth));
    EXPECT_TRUE(sametable(a.attackcharge, b.attackcharge));
    EXPECT_TRUE(sametable(a.movecharge, b.movecharge));
    EXPECT_EQ(a.fluffypoints, b.fluffypoints);
    EXPECT_EQ(a.confusionpoints, b.confusionpoints);
    EXPECT_EQ(a.angerpoints, b.angerpoints);
    EXPECT_EQ(a.enemiesleft, b.enemiesleft);
    EXPECT_EQ(a.spawncharge, b.spawncharge);
    EXPECT_EQ(a.turn, b.turn);
}

TEST(TurnInPieces, EveryPieceSizeResolvesTheSameTurnAsTheWhole) {
    struct Case {
        const char* what;
        int baselost;  // the path an invader takes the base on, or 0
        bool many;
        int turns;
    };
    const Case cases[] = {
        {"a fight of several turns", 0, false, 4},
        {"units of many actions a turn", 0, true, 3},
        {"the base falls in the march", 3, false, 1},
    };
    for (const Case& c : cases) {
        for (long long steps : {1LL, 2LL, 7LL, 1000LL}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(steps) + " steps");
            Fight whole(c.baselost, c.many), pieces(c.baselost, c.many);
            for (int turn = 0; turn < c.turns; ++turn) {
                endturn(whole.g);
                beginturn(pieces.g);
                int calls = 1;
                while (!resolveturn(pieces.g, steps)) {
                    ASSERT_TRUE(turninprogress(pieces.g));
                    ASSERT_LT(++calls, 100000) << "the turn never ends";
                }
                EXPECT_FALSE(turninprogress(pieces.g));
                if (steps == 1) {
                    EXPECT_GT(calls, 5) << "the turn did not pause";
                }
                expectsameturn(whole.g.bf, pieces.g.bf);
                EXPECT_EQ(whole.fake.rnd.draws, pieces.fake.rnd.draws);
            }
            ASSERT_FALSE(whole.g.bf.List1.empty());
            if (c.baselost) {
                EXPECT_NE(whole.g.bf.List1.back().find("destroyed it"), std::string::npos);
            }
            if (c.many) {
                EXPECT_GE(whole.saidcontaining("Rapid has worked"), 100);
                EXPECT_GE(whole.saidcontaining("Pickpocket has worked to steal"), 20);
            }
            EXPECT_EQ(resolveturn(pieces.g, steps), true);  // nothing in progress: nothing more happens
        }
    }
}

// A piece stops once the turn has done its steps of work (cells looked at, lines written), also in the
// middle of one unit's actions, and the next goes on from there.
TEST(TurnInPieces, APieceDoesAboutItsStepsAndTheNextGoesOnFromThere) {
    Fight f(0, true);
    beginturn(f.g);
    std::vector<long long> steps = {f.g.bf.turnsteps};
    std::vector<int> rapidlines;  // "Rapid has worked" lines so far, after each piece
    while (!resolveturn(f.g, 10)) {
        steps.push_back(f.g.bf.turnsteps);
        rapidlines.push_back(f.saidcontaining("Rapid has worked"));
    }
    ASSERT_GT(steps.size(), 20u);
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i] - steps[i - 1], 10) << "piece " << i;
        EXPECT_LE(steps[i] - steps[i - 1], 20) << "piece " << i;  // no piece runs on far past its steps
    }
    EXPECT_TRUE(std::any_of(rapidlines.begin(), rapidlines.end(), [](int n) { return n > 0 && n < 100; }))
        << "the worker's hundred works were not split";
    EXPECT_EQ(f.saidcontaining("Rapid has worked"), 100);
    EXPECT_EQ(f.saidcontaining("End of turn 1."), 1);
    // Every cell of the four paths of ten spots is one step in each of the three walks; every line is
    // one when it is written and another when it joins the game's lists and the file.
    EXPECT_EQ(f.g.bf.turnsteps, 3 * 40 + 2 * static_cast<long long>(f.lines().size()));
}

}  // namespace
}  // namespace gm::test
