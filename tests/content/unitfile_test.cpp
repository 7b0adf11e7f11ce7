// The unit.txt reader and the validation: the line grammar, the roll form, phrases and every message.
#include "content/unitfile.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/fixture.h"

namespace gm {
namespace {

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A type that passes every test; cases add lines after it (the last line of a key wins).
const std::vector<std::string> kPikeman = {"name=Pikeman",   "health=50", "range=1",      "rof=1",   "speed=1",
                                           "gold attack=10", "fluffy=50", "confusion=30", "anger=20"};

TEST(UnitFile, ValidationMessagesAndBoundaries) {
    struct Case {
        std::vector<std::string> extra;
        const char* rejected;  // the message's first words, or nullptr when the type passes
    };
    const Case cases[] = {
        {{}, nullptr},
        {{"health=10"}, nullptr},
        {{"health=9.9"}, "Health error"},
        {{"range=9"}, nullptr},
        {{"range=10"}, "Range error"},
        {{"rof=-0.5"}, "ROF error"},
        {{"rof=fast"}, "ROF error"},
        {{"rof=inf"}, "ROF error"},
        {{"rof=0,5"}, nullptr},
        {{"gold attack=-1", "silver attack=20"}, "Gold attack error"},
        {{"silver attack=-1"}, "Silver attack error"},
        {{"bronze attack=-1"}, "Bronze attack error"},
        {{"gold attack=4r6", "silver attack=3"}, "Minimum attack error"},
        {{"gold attack=4r6", "silver attack=6"}, nullptr},
        {{"gold attack=0", "silver attack=9"}, "Minimum attack error"},
        {{"gold armor=-20"}, nullptr},
        {{"gold armor=-21"}, "Gold armor error"},
        {{"silver armor=101"}, "Silver armor error"},
        {{"bronze armor=-30"}, "Bronze armor error"},
        {{"gold armor=100", "silver armor=100"}, nullptr},
        {{"gold armor=100", "silver armor=100", "bronze armor=1"}, "total armor error"},
        {{"speed=5"}, nullptr},
        {{"speed=5.5"}, "Speed error"},
        {{"speed=-1"}, "Speed error"},
        {{"speed=slow"}, "Speed error"},
        {{"fluffy=150", "confusion=-50", "anger=0"}, nullptr},
        {{"anger=21"}, "Cost error"},
        // An earlier test wins over a later one.
        {{"health=1", "speed=9", "anger=0"}, "Health error"},
    };
    // Every case a folder of its own, read by the scan the game and the checker load units with: a
    // rejected type is reported at line 0 of its unit.txt, and the scan goes on to the next.
    test::GameFixture t;
    auto name = [](size_t i) {
        char n[8];
        std::snprintf(n, sizeof n, "v%02zu", i);
        return std::string(n);
    };
    const std::string units = t.fake.fs.content_folders().front() + "\\Units\\";
    std::vector<std::string> passed;
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string text;
        for (const std::string& line : concat(kPikeman, cases[i].extra)) text += line + "\r\n";
        t.folder.write("Units/" + name(i) + "/unit.txt", text);
        if (!cases[i].rejected) passed.push_back(units + name(i));
    }
    std::vector<ContentProblem> problems;
    scanunits(t.g, [&](const ContentProblem& p) { problems.push_back(p); });
    size_t next = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.extra.empty() ? "(base)" : c.extra.front());
        if (!c.rejected) continue;
        ASSERT_LT(next, problems.size());
        const ContentProblem& p = problems[next++];
        EXPECT_EQ(p.file, units + name(i) + "\\unit.txt");
        EXPECT_EQ(p.error.line, 0);
        EXPECT_EQ(p.error.message, std::string(c.rejected) + " while loading the character Pikeman.");
    }
    EXPECT_EQ(next, problems.size()) << "a type that passes was reported";
    ASSERT_EQ(t.g.units.unitcount, static_cast<int>(passed.size()));
    for (size_t k = 0; k < passed.size(); ++k) EXPECT_EQ(t.g.units.unittypes[k + 1].folder, passed[k]);
}

TEST(UnitFile, EmptyFileAndFileWithoutPrices) {
    UnitType empty;
    auto e = readunit({}, empty);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message, "Health error while loading the character .");
    EXPECT_EQ(empty.health, 1);

    UnitType noprices;
    e = readunit({"name=Free", "health=50", "gold attack=10"}, noprices);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message, "Cost error while loading the character Free.");
}

// Values that do not read, or could not be held, stop the file at their line with the unknown message,
// naming the type as far as it was read.
TEST(UnitFile, UnreadableValuesStopTheFileAtTheirLine) {
    const char* bad[] = {
        "health=abc",        "health=",           "health=1e308",
        "health=-1e308",     "health=nan",        "health=inf",
        "range=2-",          "range=x-4",         "gold attack=5r",
        "silver attack=xr6", "gold armor=1e10r2", "bronze armor=2r1e300",
        "fluffy=",           "anger=99999999999", "attack phrase[1] no text",
    };
    for (const char* line : bad) {
        UnitType u;
        auto e = readunitlines({"name=Orc", "health=40", line, "name=Later"}, u);
        ASSERT_TRUE(e) << line;
        EXPECT_EQ(e->line, 3) << line;
        EXPECT_EQ(e->message, "Unknown error while loading the character Orc.") << line;
        EXPECT_FALSE(e->detail.empty()) << line;
        EXPECT_EQ(u.name, "Orc") << line;
    }
}

TEST(UnitFile, KeysRangeAndRollForms) {
    UnitType u;
    ASSERT_FALSE(readunitlines(
        {"NAME=Épée", "Description=A blade = sharp", "HeAlTh=20.7", "RANGE=2-4", "GOLD ATTACK=2R8", "silver attack=3",
         "Silver Attack=r6", "bronze attack=5r0", "Gold Armor=1r4", "ROF=0,5", "speed=0.5", "Fluffy=100"},
        u));
    EXPECT_EQ(u.name, "Épée");
    EXPECT_EQ(u.description, "A blade = sharp");
    EXPECT_EQ(u.health, 20);
    EXPECT_EQ(u.minrange, 2);
    EXPECT_EQ(u.range, 4);
    EXPECT_EQ(u.goldattack, 2);
    EXPECT_EQ(u.goldattackrandom, 1);
    EXPECT_EQ(u.goldattackdie, 8);
    EXPECT_EQ(u.silverattack, 3);  // r6 rolls on top of the base already set
    EXPECT_EQ(u.silverattackrandom, 1);
    EXPECT_EQ(u.silverattackdie, 6);
    EXPECT_EQ(u.bronzeattack, 5);  // 5r0: a constant 6 in play
    EXPECT_EQ(u.bronzeattackrandom, 1);
    EXPECT_EQ(u.bronzeattackdie, 0);
    EXPECT_EQ(u.goldarmor, 1);
    EXPECT_EQ(u.goldarmordie, 4);
    EXPECT_EQ(u.rof, 0.5);
    EXPECT_EQ(u.speed, 0.5);
    EXPECT_EQ(u.fluffy, 100);

    UnitType v;
    v.minrange = 3;
    ASSERT_FALSE(readunitlines({"range=-4", "health=-2.5", "gold attack=7", "gold attack=9"}, v));
    EXPECT_EQ(v.range, 4);
    EXPECT_EQ(v.minrange, 3);  // an empty first number leaves it
    EXPECT_EQ(v.health, -3);   // rounded down, toward minus infinity
    EXPECT_EQ(v.goldattack, 9);
    EXPECT_EQ(v.goldattackrandom, 0);
}

TEST(UnitFile, BareWordsOnlyAsWholeLines) {
    struct Case {
        const char* line;
        int kind, side;
    };
    const Case cases[] = {
        {"Soldier", 0, 2},  {"ECONOMY", 1, 2},  {"piercing attack", 2, 2}, {"Catapult", 3, 2},
        {"shield", 4, 2},   {"Friend", 3, 0},   {"enemy", 3, 1},           {" soldier", 3, 2},
        {"soldier ", 3, 2}, {"soldiers", 3, 2}, {"friend=yes", 3, 2},      {"piercing", 3, 2},
    };
    for (const auto& c : cases) {
        UnitType u;
        ASSERT_FALSE(readunitlines({"catapult", c.line}, u)) << c.line;
        EXPECT_EQ(u.kind, c.kind) << "'" << c.line << "'";
        EXPECT_EQ(u.side, c.side) << "'" << c.line << "'";
    }
}

TEST(UnitFile, PhrasesSplitAtTheFirstEquals) {
    UnitType u;
    ASSERT_FALSE(readunitlines({"attack phrase[1][2]=$n strikes $t", "Kill Phrase=$n fells $t = done",
                                "hurt phrase[3]=$t reels", "killed phrase=$t falls", "KILLED PHRASE[1]=", "comment"},
                               u));
    ASSERT_EQ(u.attackphrases.count(), 1);
    EXPECT_EQ(u.attackphrases.items[0].sounds, "[1][2]");
    EXPECT_EQ(u.attackphrases.items[0].text, "$n strikes $t");
    ASSERT_EQ(u.killphrases.count(), 1);
    EXPECT_EQ(u.killphrases.items[0].sounds, "");
    EXPECT_EQ(u.killphrases.items[0].text, "$n fells $t = done");
    ASSERT_EQ(u.hurtphrases.count(), 1);
    EXPECT_EQ(u.hurtphrases.items[0].sounds, "[3]");
    ASSERT_EQ(u.killedphrases.count(), 2);
    EXPECT_EQ(u.killedphrases.items[1].sounds, "[1]");
    EXPECT_EQ(u.killedphrases.items[1].text, "");
}

TEST(UnitFile, AHundredPhrasesOfAFamilyAndNoMore) {
    std::vector<std::string> lines = {"name=Chatterer"};
    for (int i = 1; i <= 100; ++i) lines.push_back("attack phrase=line " + std::to_string(i));
    lines.push_back("hurt phrase=other family");
    UnitType u;
    ASSERT_FALSE(readunitlines(lines, u));
    EXPECT_EQ(u.attackphrases.count(), 100);
    EXPECT_EQ(u.attackphrases.items[99].text, "line 100");

    lines.push_back("attack phrase=one too many");
    UnitType v;
    auto e = readunitlines(lines, v);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->line, 103);
    EXPECT_EQ(e->message, "Unknown error while loading the character Chatterer.");
}

TEST(UnitFile, SoundCountsTakeTheHighestPlainNumber) {
    UnitType u;
    u.hurtsounds = 9;  // counted afresh
    countsounds({"Attack1.MP3", "attack3.mp3", "placed100.mp3", "placed101.mp3", "move05.mp3", "hurt2.wav",
                 "killed1.mp3", "SELECTED7.mp3", "invade.mp3", "attack2x.mp3", "unit.txt"},
                u);
    EXPECT_EQ(u.attacksounds, 3);
    EXPECT_EQ(u.placedsounds, 100);
    EXPECT_EQ(u.movesounds, 0);
    EXPECT_EQ(u.hurtsounds, 0);
    EXPECT_EQ(u.killedsounds, 1);
    EXPECT_EQ(u.selectedsounds, 7);
    EXPECT_EQ(u.invadesounds, 0);

    EXPECT_EQ(findname({"Pic.BMP", "unit.txt"}, "pic.bmp"), "Pic.BMP");
    EXPECT_EQ(findname({"UNIT.TXT", "unit.txt"}, "unit.txt"), "unit.txt");
    EXPECT_FALSE(findname({"unit.txt.bak"}, "unit.txt"));
}

}  // namespace
}  // namespace gm
