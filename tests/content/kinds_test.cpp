// Every unit kind of the table walked whole: read from its word, rated, acting on both sides, drawn by
// the army or not, carried through a saved game and told in the store, as a kind added to the table
// must be.
#include "content/kinds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/unitfile.h"
#include "savegame/layout.h"
#include "shell/numform.h"
#include "tests/combat/field.h"
#include "ui/ui_parts.h"

namespace gm {
namespace {

using test::Field;
using test::unittype;

std::vector<std::string> unitlines(std::string_view word) {
    return {"name=Tester", std::string(word), "health=50", "range=2",      "rof=1",
            "speed=1",     "gold attack=10",  "fluffy=50", "confusion=30", "anger=20"};
}

UnitType readkind(std::string_view word) {
    UnitType u;
    u.folder = "/units/Tester";
    EXPECT_FALSE(readunit(unitlines(word), u).has_value()) << word;
    setprices(u);
    return u;
}

std::string upper(std::string_view word) {
    std::string s(word);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool samerating(const UnitKind::Rating& a, const UnitKind::Rating& b) {
    return a.health == b.health && a.rof == b.rof && a.attack == b.attack && a.baseextras == b.baseextras &&
           a.spanasgold == b.spanasgold && a.heavyarmour == b.heavyarmour;
}

std::string readfile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The kind line of a saved game: the one line that differs between saves of two kinds.
size_t kindline(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t found = a.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
            EXPECT_EQ(found, a.size()) << "more than one line differs";
            found = i;
        }
    return found;
}

std::vector<std::string> savedwith(int k) {
    Field f;
    UnitType u = unittype("Keeper", k);
    f.defender(1, 1, f.add(u));
    return savelines(f.g).value_or(std::vector<std::string>{});
}

TEST(UnitKinds, EveryKindLoadsRatesActsSavesAndIsTold) {
    const std::string readme = readfile(std::string(GM_SOURCE_DIR) + "/README.md");
    const std::string format = readfile(std::string(GM_SOURCE_DIR) + "/docs/content-format.md");
    const UnitType soldier = readkind("soldier");
    for (int k = 0; k < kKindCount; ++k) {
        const UnitKind& row = kUnitKinds[k];
        SCOPED_TRACE(std::string(row.word));

        // Loads: its word, in any letter case, gives this kind and no other.
        UnitType u = readkind(row.word);
        EXPECT_EQ(u.kind, k);
        EXPECT_EQ(readkind(upper(row.word)).kind, k);

        // Rates by its own row: a value of its own unless its row is the soldier's.
        EXPECT_GT(u.value, 0);
        if (!samerating(row.rating, kUnitKinds[kind::soldier].rating)) {
            EXPECT_NE(u.value, soldier.value);
        }

        // Acts as a defender: range 2 reaches the invaders on spots 2 and 3.
        {
            Field f;
            int t = f.add(u), target = f.add(unittype("Target"));
            f.defender(1, 1, t);
            f.invader(1, 2, target);
            f.invader(1, 3, target);
            defenderactions(f.g);
            if (row.defends == DefenderAction::work) {
                EXPECT_EQ(f.g.bf.fluffypoints, 10);
                EXPECT_EQ(f.health(1, 2), 100);
            } else {
                EXPECT_EQ(f.g.bf.fluffypoints, 0);
                EXPECT_EQ(f.health(1, 2), 90);
                EXPECT_EQ(f.health(1, 3), row.defenderfirstonly ? 100 : 90);
            }
        }
        // Acts as an invader: blocked on spot 3, it strikes inward; a thief also steals.
        {
            Field f;
            int t = f.add(u), wall = f.add(unittype("Wall"));
            f.invader(1, 3, t);
            f.defender(1, 2, wall);
            f.defender(1, 1, wall);
            f.g.bf.fluffypoints = 100;
            invaderactions(f.g);
            EXPECT_EQ(f.g.bf.fluffypoints, row.steals ? 90 : 100);
            EXPECT_EQ(f.health(1, 2), 90);
            EXPECT_EQ(f.health(1, 1), row.invaderfirstonly ? 100 : 90);
        }
        // Stands in a piercing strike's way: one that absorbs it shields the unit behind.
        {
            Field f;
            UnitType lancer = unittype("Lancer", kind::piercing);
            lancer.range = 2;
            int l = f.add(lancer), t = f.add(u);
            f.defender(1, 1, l);
            f.invader(1, 2, t);
            f.invader(1, 3, t);
            defenderactions(f.g);
            EXPECT_EQ(f.health(1, 2), 40);
            EXPECT_EQ(f.health(1, 3), row.absorbs ? 50 : 40);
        }

        // Is drawn by the army, whatever its side allows, unless it never invades.
        {
            Field f;
            UnitType both = u;
            both.side = side::both;
            f.add(both);
            EXPECT_EQ(pickenemy(f.g), row.neverinvades ? 0 : 1);
        }

        // Saves and loads back; the saved kind is kept within the table.
        std::vector<std::string> lines = savedwith(k);
        auto saved = readsave(lines);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->units.at(0).kind, k);

        // Is told in the store and the docs.
        const std::string attack = attacktext(u);
        if (row.rateintro) {
            EXPECT_EQ(attack.rfind("Tester" + std::string(row.rateintro) + "1 turns, ", 0), 0u) << attack;
        } else {
            EXPECT_EQ(attack.rfind("with a range of 2 tiles.", 0), 0u) << attack;
        }
        EXPECT_NE(attack.find(row.yieldspoints ? "Tester generates 10 fluffy points" : "Tester deals 10 gold damage"),
                  std::string::npos)
            << attack;
        EXPECT_EQ(battlingtext(u).find("steals income") != std::string::npos, row.yieldspoints);
        EXPECT_NE(healthtext(u).find("Tester has 50 maximum health"), std::string::npos);
        const std::string quoted = "`" + std::string(row.word) + "`";
        EXPECT_NE(format.find(quoted), std::string::npos) << "docs/content-format.md does not name it";
        EXPECT_NE(readme.find(quoted), std::string::npos) << "README.md does not name it";
    }
}

// The number of each kind is what unit files become and saved games hold: written here as the numbers
// themselves, not read from the table, so that a kind renumbered (an entry moved, a constant changed)
// fails here instead of quietly turning the soldiers of every saved game into something else.
TEST(UnitKinds, EachKindKeepsItsNumber) {
    struct Case {
        std::string_view word;
        int constant;
        int number;
    };
    const Case cases[] = {
        {"soldier", kind::soldier, 0},   {"economy", kind::economy, 1}, {"piercing attack", kind::piercing, 2},
        {"catapult", kind::catapult, 3}, {"shield", kind::shield, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word));
        EXPECT_EQ(c.constant, c.number);
        EXPECT_EQ(readkind(c.word).kind, c.number);
        ASSERT_LT(c.number, kKindCount);
        EXPECT_EQ(kUnitKinds[c.number].word, c.word);
        const std::vector<std::string> lines = savedwith(c.number), other = savedwith(c.number == 0 ? 1 : 0);
        const size_t at = kindline(lines, other);
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at], dataline(c.number));
    }
}

// A saved game's kind line takes every kind of the table and nothing past either end.
TEST(UnitKinds, SavedKindLineHoldsTheTableAndNothingBeyond) {
    const std::vector<std::string> first = savedwith(0), second = savedwith(1);
    const size_t at = kindline(first, second);
    ASSERT_LT(at, first.size());
    struct Case {
        double kind;
        bool loads;
    };
    const Case cases[] = {{0, true}, {kKindCount - 1.0, true}, {-1, false}, {static_cast<double>(kKindCount), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> lines = first;
        lines[at] = dataline(c.kind);
        EXPECT_EQ(readsave(lines) != nullptr, c.loads);
    }
}

}  // namespace
}  // namespace gm
