// The unit value rating and the prices that follow from it.
#include <gtest/gtest.h>

#include "content/unitfile.h"

namespace gm {
namespace {

UnitType soldier() {
    UnitType u;
    u.kind = kind::soldier;
    u.health = 50;
    u.range = 1;
    u.rof = 1;
    u.speed = 1;
    u.goldattack = 10;
    return u;
}

TEST(Rating, WorkedExamplesAndEdges) {
    struct Case {
        const char* what;
        UnitType u;
        int value;
    };
    std::vector<Case> cases;
    cases.push_back({"soldier", soldier(), 12});
    UnitType c;
    c.kind = kind::catapult, c.health = 30, c.range = 6, c.minrange = 2, c.rof = 2, c.speed = 1, c.silverattack = 10;
    cases.push_back({"catapult", c, 18});
    UnitType e;
    e.kind = kind::economy, e.health = 20, e.rof = 2, e.range = 0, e.speed = 1, e.goldattack = 10;
    cases.push_back({"economy", e, 37});

    UnitType d = soldier();
    d.goldattackrandom = 1, d.goldattackdie = 1;  // a roll of 1 to 1 counts like none
    cases.push_back({"die 1 with flag 1", d, 12});

    UnitType broke;
    broke.kind = kind::economy, broke.health = 100, broke.rof = 5, broke.goldattack = 10, broke.speed = 1;
    cases.push_back({"negative total", broke, 0});

    // w = 0: silver adds only the base bronze attack (4), bronze adds only sa (10): 72 + 10 + 4 + 10 + 30.
    UnitType flat = c;
    flat.minrange = 6, flat.bronzeattack = 4;
    cases.push_back({"catapult with minrange equal to range", flat, 12});

    UnitType t = soldier();
    t.rof = 0.21;  // total 129.9
    cases.push_back({"truncation", t, 12});

    UnitType shield;
    shield.kind = kind::shield, shield.health = 10, shield.range = 0, shield.speed = 0, shield.goldarmor = 10;
    cases.push_back({"shield armor half as much again", shield, 6});  // 20 + 15*15/5
    shield.goldarmor = 5;
    cases.push_back({"shield armor truncated", shield, 2});  // 20 + 7*7/5 = 29.8

    UnitType weak = soldier();
    weak.goldarmor = -5;  // 122 - 5
    cases.push_back({"negative armor lowers", weak, 11});

    // Averages: ga = 3 + (4 - 1)/2 = 4.5. 8 + 10 + (45 + 2) + (20 + 4.5) + 30 = 119.5.
    UnitType p;
    p.kind = kind::piercing, p.health = 20, p.range = 2, p.rof = 1, p.speed = 1, p.goldattack = 3;
    p.goldattackrandom = 1, p.goldattackdie = 4, p.silverattack = 2;
    cases.push_back({"piercing with a roll", p, 11});

    UnitType huge = soldier();
    huge.rof = 1e308;
    cases.push_back({"a rate too large to count", huge, 0});

    for (const auto& k : cases) EXPECT_EQ(valueof(k.u), k.value) << k.what;
}

TEST(Rating, PricesFromSharesTruncatedTowardZero) {
    UnitType u = soldier();
    u.fluffy = 50, u.confusion = 30, u.anger = 20;
    setprices(u);
    EXPECT_EQ(u.value, 12);
    EXPECT_EQ(u.fluffy, 6);
    EXPECT_EQ(u.confusion, 3);
    EXPECT_EQ(u.anger, 2);

    UnitType v = soldier();
    v.fluffy = 33, v.confusion = -33, v.anger = 100;
    setprices(v);
    EXPECT_EQ(v.fluffy, 3);
    EXPECT_EQ(v.confusion, -3);
    EXPECT_EQ(v.anger, 12);
}

}  // namespace
}  // namespace gm
