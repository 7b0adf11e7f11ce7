// The mission.txt lines: paths, spots and tiles laid over the battlefield, and where laying stops.
#include "content/missionfile.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/battle.h"

namespace gm {
namespace {

std::unique_ptr<Battlefield> laid(const std::vector<std::string>& lines, std::optional<ContentError>* error = nullptr) {
    auto bf = std::make_unique<Battlefield>();
    clearmissionground(*bf);
    auto e = laymissionlines(lines, *bf);
    if (error)
        *error = e;
    else
        EXPECT_FALSE(e) << e->detail;
    return bf;
}

TEST(MissionFile, PathsAndSpots) {
    auto bf = laid({"name=Crossing", "1=Gate", "2=Bridge", "1 spots=12", "2 Spots=7"});
    EXPECT_EQ(bf->pathcount, 2);
    EXPECT_EQ(bf->pathname[1], "Gate");
    EXPECT_EQ(bf->pathname[2], "Bridge");
    EXPECT_EQ(bf->pathspots[1], 12);
    EXPECT_EQ(bf->pathspots[2], 7);
    EXPECT_EQ(bf->maxspots, 12);

    EXPECT_EQ(laid({"2=Bridge", "1=Gate"})->pathcount, 1);  // the last path line, not the highest

    auto bare = laid({"1=Gate", "2=Bridge"});
    EXPECT_EQ(bare->maxspots, 0);
    EXPECT_EQ(bare->pathspots[2], 10);

    auto far = laid({"12=Far Side", "101=Beyond", "0=Base", "01=Zero", " 3=Indented"});
    EXPECT_EQ(far->pathcount, 12);
    EXPECT_EQ(far->pathname[12], "Far Side");
    EXPECT_EQ(far->pathname[1], "");
    EXPECT_EQ(far->pathname[3], "");
}

TEST(MissionFile, Tiles) {
    auto bf =
        laid({"[3,2]F=4", "[3,2]x=4", "[4,2]f=2.9", "[5,2]c=1", "[5,2]C=3", "[6,1]a=-0.5", "[0,0]a=1", "[151,1]x=1"});
    EXPECT_EQ(bf->fluffytile[2][3], 4);
    EXPECT_EQ(bf->fluffytile[2][4], 2);
    EXPECT_EQ(bf->confusiontile[2][5], 3);
    EXPECT_EQ(bf->angertile[1][6], -1);
    EXPECT_EQ(bf->angertile[0][0], 1);
}

TEST(MissionFile, LayingStopsAtTheFirstFailingLine) {
    struct Case {
        const char* line;
        bool outsidetables;
    };
    // Only a path beyond 35 or more than 150 spots keeps the mission out of the list; at every other
    // line that cannot be laid, laying stops quietly.
    const Case cases[] = {
        {"36=Too far", true},    {"40 spots=5", true},      {"1 spots=151", true},     {"1 spots=1e308", true},
        {"1 spots=0", false},    {"1 spots=-3", false},     {"1 spots=-1e308", false}, {"1 spots=0.5", false},
        {"1 spots=many", false}, {"1 spots=", false},       {"[3;2]f=4", false},       {"[3,2f=4", false},
        {"[3,2]f4", false},      {"[x,2]f=4", false},       {"[3,2]f=nan", false},     {"[3,2]z=", false},
        {"[151,1]f=3", false},   {"[1,36]c=1", false},      {"[-1,1]a=1", false},      {"[1e300,1]f=1", false},
        {"[1,1]f=1e308", false}, {"[1,1]a=-1.1e15", false},
    };
    for (const auto& c : cases) {
        std::optional<ContentError> e;
        auto bf = laid({"name=Broken Moor", "1=Gate", "1 spots=4", c.line, "2=After"}, &e);
        ASSERT_TRUE(e) << c.line;
        EXPECT_EQ(e->line, 4) << c.line;
        EXPECT_EQ(e->outsidetables, c.outsidetables) << c.line;
        EXPECT_EQ(e->message, "Unknown error while loading the mission Broken Moor.") << c.line;
        EXPECT_EQ(bf->pathcount, 1) << c.line;  // what came before stays; nothing after is laid
        EXPECT_EQ(bf->pathspots[1], 4) << c.line;
        EXPECT_LE(bf->maxspots, kMaxSpots) << c.line;
    }
}

// Amounts are plain numbers rounded down, far beyond the whole-number range; 1E+15 either way at most.
TEST(MissionFile, TileAmountsBeyondTheWholeNumberRangeAreLaid) {
    auto bf = laid({"1=Gate", "1 spots=4", "[1,1]f=3e9", "[2,1]c=-3e9", "[3,1]a=1E+15", "[4,1]f=2147483648.7"});
    EXPECT_EQ(bf->fluffytile[1][1], 3e9);
    EXPECT_EQ(bf->confusiontile[1][2], -3e9);
    EXPECT_EQ(bf->angertile[1][3], 1e15);
    EXPECT_EQ(bf->fluffytile[1][4], 2147483648.0);
}

TEST(MissionFile, HeaderLastLineWins) {
    Mission m;
    readmissionheader({"NAME=First", "Description=Old", "name=Second", "1=Gate"}, m);
    EXPECT_EQ(m.missionname, "Second");
    EXPECT_EQ(m.missiondescription, "Old");
}

}  // namespace
}  // namespace gm
