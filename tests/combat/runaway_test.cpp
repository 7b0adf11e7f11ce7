// Turns of units that legal files allow but no game needs: names full of placeholders, phrases of a
// thousand of them, a readiness charge of a thousand actions. Each turn's report stays within its
// bound, and a turn stops early when the game is ending.
#include <gtest/gtest.h>

#include <string>

#include "tests/combat/field.h"

namespace gm::test {
namespace {

std::string repeated(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}

// Four runaway piercing defenders, one a path, each striking nine sturdy invaders a thousand times.
struct Runaway : Field {
    Runaway() {
        UnitType d = unittype(repeated("$t", 250), kind::piercing);
        d.range = 9;
        d.rof = 0.0001;
        d.goldattack = 0;  // nobody dies: every strike is one more line
        d.attackphrases.items.push_back({"", repeated("$n", 999)});
        const int defender = add(d);
        UnitType i = unittype("Mound", kind::soldier);
        i.health = 1000000;
        i.speed = 0;
        const int invader = add(i);
        for (int p = 1; p <= 4; ++p) {
            put(p, 1, defender, 0);
            for (int s = 2; s <= 10; ++s) put(p, s, invader, 1);
        }
        g.bf.spawnrate = 1;
    }
    std::size_t reportbytes() const {
        std::size_t n = 0;
        for (const auto& l : g.bf.List1) n += l.size();
        for (const auto& l : g.bf.List4) n += l.size();
        return n;
    }
};

TEST(RunawayTurn, ItsReportStaysWithinTheBoundAndSaysTheRestIsLeftOut) {
    Runaway f;
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        endturn(f.g);
        EXPECT_EQ(f.g.bf.turn, turn);
        ASSERT_FALSE(f.lines().empty());
        EXPECT_EQ(f.lines().front(), "Beginning turn " + std::to_string(turn) + ".");
        EXPECT_EQ(f.lines().back(), kReportCut);
        EXPECT_EQ(f.g.bf.List4.back(), "");
        EXPECT_EQ(f.g.bf.List1.size(), f.g.bf.List4.size());
        EXPECT_LE(f.reportbytes(), kMaxTurnReportBytes + std::string(kReportCut).size());
        for (const auto& l : f.lines()) EXPECT_LE(l.size(), kMaxSpokenBytes);
        EXPECT_EQ(f.saidcontaining(kReportCut), 1);
    }
    // The field played on all the same: the charge was spent on every strike.
    EXPECT_LT(f.g.bf.attackcharge[1][1], 1);
}

// The window closed while such a turn runs: the turn notices and stops where it is.
TEST(RunawayTurn, StopsEarlyWhenTheGameIsEnding) {
    Runaway f;
    Event quit;
    quit.kind = EventKind::quit;
    f.fake.ev.pending_event(quit);
    endturn(f.g);
    EXPECT_TRUE(f.g.shell.quitting);
    EXPECT_LT(f.lines().size(), 10000u);  // a whole turn would be tens of thousands of strikes
    EXPECT_EQ(f.saidcontaining("End of turn"), 0);
}

}  // namespace
}  // namespace gm::test
