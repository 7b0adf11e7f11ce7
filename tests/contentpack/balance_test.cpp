// Balance of the shipped pack, played through the game's own turns with the fake's fixed random values.
#include <gtest/gtest.h>

#include <functional>

#include "tests/contentpack/pack.h"
#include "tests/support/fixture.h"

namespace gm {
namespace {

const char* const kVictory = "You have defeated the last remaining enemy!  You are victorious!";
const char* const kDefeat = "Game over, you lose.";

enum class Outcome { victory, defeat, undecided };

struct Balance : ::testing::Test, test::GameFixture {
    Balance() { test::copypack(folder.path()); }

    void newgame(int preset) {
        g.missions.selectedmission = 0;  // the default map
        EXPECT_EQ(startusout(g), std::vector<std::string>{});
        applypreset(g, preset);
    }
    int type(const std::string& name) {
        for (int t = 1; t <= g.units.unitcount; ++t)
            if (g.units.unittypes[t].name == name) return t;
        ADD_FAILURE() << name << " is not in the pack";
        return 0;
    }
    // What the store does with Shift+Enter: the price is paid and the defender stands on the spot.
    void hire(int path, int spot, int t) {
        const UnitType& u = g.units.unittypes[t];
        Battlefield& bf = g.bf;
        if (bf.occupant[path][spot] > 0 || u.fluffy > bf.fluffypoints || u.confusion > bf.confusionpoints ||
            u.anger > bf.angerpoints)
            return;
        bf.fluffypoints -= u.fluffy;
        bf.confusionpoints -= u.confusion;
        bf.angerpoints -= u.anger;
        bf.occupant[path][spot] = t;
        bf.occupanthealth[path][spot] = u.health;
        bf.occupantside[path][spot] = 0;
        bf.attackcharge[path][spot] = 0;
        bf.movecharge[path][spot] = 0;
    }
    // The player's moves before each turn, then the turn, until the report announces an end.
    Outcome play(const std::function<void()>& beforeturn, int turnlimit) {
        for (int turn = 1; turn <= turnlimit; ++turn) {
            beforeturn();
            endturn(g);
            for (const std::string& line : g.bf.List1) {
                if (line == kVictory) return Outcome::victory;
                if (line.size() >= std::string(kDefeat).size() &&
                    line.compare(line.size() - std::string(kDefeat).size(), std::string::npos, kDefeat) == 0)
                    return Outcome::defeat;
            }
        }
        return Outcome::undecided;
    }
};

// The strategy: on every path a Bog Archer next to the base (spot 1) shoots over a Moor Pikeman on
// spot 2 who holds the line; whoever falls is hired again before the next turn when the points allow.
TEST_F(Balance, ArchersBehindPikemenWinEasyCloneWar) {
    newgame(1);
    const int archer = type("Bog Archer"), pikeman = type("Moor Pikeman");
    auto holdtheline = [&] {
        for (int path = 1; path <= g.bf.pathcount; ++path) {
            hire(path, 2, pikeman);
            hire(path, 1, archer);
        }
    };
    EXPECT_EQ(play(holdtheline, 200), Outcome::victory) << "after turn " << g.bf.turn;
}

// Nobody defends: the first invader walks into the base.
TEST_F(Balance, AnEmptyBattlefieldLosesInsaneCloneWar) {
    newgame(4);
    EXPECT_EQ(play([] {}, 60), Outcome::defeat) << "after turn " << g.bf.turn;
}

}  // namespace
}  // namespace gm
