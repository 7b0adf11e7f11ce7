// The battlefield keys: cursor moves and spot descriptions, hiring checks, resources and forecast.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/ui_game.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;

struct MoveCase {
    const char* what;
    int path, spot;  // cursor before
    int keycode, shift;
    int topath, tospot;
    const char* spoken;
};

TEST(CursorMoves, WrapClampPullInAndDescribe) {
    const MoveCase cases[] = {
        {"left on spot 1 stays", 1, 1, vk::left, 0, 1, 1,
         "North, spot 1.  Defending this location produces 2 fluffy points each turn."},
        {"right on the entry spot stays", 3, 10, vk::right, 0, 3, 10,
         "South, spot 10.  You may not place defenders on this location."},
        {"up on path 1 wraps to the last path", 1, 3, vk::up, 0, 4, 3,
         "West, spot 3.  Defending this location produces 2 anger points each turn."},
        {"down on the last path wraps to path 1", 4, 5, vk::down, 0, 1, 5,
         "North, spot 5.  Defending this location produces 5 confusion points each turn."},
        {"right moves outward", 3, 7, vk::right, 0, 3, 8,
         "South, spot 8.  Defending this location produces 8 confusion points each turn."},
        {"onto a shorter path pulls the cursor in", 1, 10, vk::down, 0, 2, 6,
         "East, spot 6.  Defending this location produces 5 anger points each turn."},
    };
    for (const auto& c : cases) {
        UiGame t;
        t.g.bf.pathspots[2] = 6;
        t.cursor(c.path, c.spot);
        EXPECT_EQ(t.key(c.keycode, c.shift), c.spoken) << c.what;
        EXPECT_EQ(t.g.cursor.cursorpath, c.topath) << c.what;
        EXPECT_EQ(t.g.cursor.cursorspot, c.tospot) << c.what;
        EXPECT_EQ(t.g.bf.fluffypoints, 0) << c.what << ": describing a spot never pays";
    }
}

struct YieldCase {
    double fy, cy, ay;
    const char* appended;
};

TEST(SpotDescription, YieldSentenceByWhichYieldsArePositive) {
    const YieldCase cases[] = {
        {0, 0, 0, ""},
        {3, 0, 0, "  Defending this location produces 3 fluffy points each turn."},
        {0, 0, 1.5, "  Defending this location produces 1.5 anger points each turn."},
        {4, 6, 0, "  Defending this location produces 4 fluffy and 6 confusion points each turn."},
        {0, 6, 7, "  Defending this location produces 6 confusion and 7 anger points each turn."},
        {4, 0, 7, "  Defending this location produces 4 fluffy and 7 anger points each turn."},
        {4, 6, 7, "  Defending this location produces 4 fluffy, 6 confusion, and 7 anger points each turn."},
        {4, -1, 7, ""},
    };
    for (const auto& c : cases) {
        UiGame t;
        t.g.bf.fluffytile[1][2] = c.fy;
        t.g.bf.confusiontile[1][2] = c.cy;
        t.g.bf.angertile[1][2] = c.ay;
        t.cursor(1, 3);
        EXPECT_EQ(t.key(vk::left), std::string("North, spot 2.") + c.appended);
    }
}

TEST(SpotDescription, OccupantsAreToldWithHealthAndTheirSelectedSound) {
    UiGame t;
    int knight = t.addtype({.name = "Knight", .health = 30});
    int orc = t.addtype({.name = "Orc", .health = 12});
    t.place(1, 2, knight);
    t.place(1, 3, orc, 1);
    t.g.bf.occupanthealth[1][3] = 7.5;
    t.cursor(1, 1);
    EXPECT_THAT(t.keys({{vk::right}, {vk::right}}),
                ElementsAre("North, spot 2.  Knight is defending this position with 30 of 30 health.",
                            "North, spot 3.  The enemy Orc is charging through this location with 7.5 of 12 health."));
    EXPECT_THAT(t.mp3s(), ElementsAre(t.g.units.unittypes[knight].folder + "\\selected1.mp3",
                                      t.g.units.unittypes[orc].folder + "\\selected1.mp3"));
}

TEST(SpotDescription, EntrySpotTestIsAgainstTheLongestPath) {
    UiGame t;
    t.g.bf.pathspots[3] = 6;
    t.cursor(3, 5);
    EXPECT_EQ(t.key(vk::right), "South, spot 6.  Defending this location produces 5 anger points each turn.");
    t.cursor(1, 9);
    EXPECT_EQ(t.key(vk::right), "North, spot 10.  You may not place defenders on this location.");
}

struct HireCase {
    const char* what;
    int uniquemode;
    int path, spot;
    const char* spoken;
};

TEST(Hiring, RefusalsAndTheStoreOpening) {
    const HireCase cases[] = {
        {"the farthest spot", 0, 2, 10, "You can not place guards this far from your base."},
        {"a defender's spot", 0, 1, 1, "This spot is already occupied."},
        {"an invader's spot", 0, 1, 4, "This spot is already occupied."},
        {"unique: every hireable type stands on the field", 1, 3, 3, "No more defenders available for hire yet."},
        {"clone war: the store opens", 0, 3, 3, "Hire a new defender"},
    };
    for (const auto& c : cases) {
        UiGame t;
        int archer = t.addtype({.name = "Archer", .side = side::friend_});
        t.addtype({.name = "Wolf", .side = side::enemy});
        int troll = t.addtype({.name = "Troll", .side = side::both});
        t.place(1, 1, archer);
        t.place(1, 4, troll, 1);
        t.g.bf.uniquemode = c.uniquemode;
        t.cursor(c.path, c.spot);
        EXPECT_EQ(t.key(vk::space), c.spoken) << c.what;
        bool opened = std::string(c.spoken) == "Hire a new defender";
        EXPECT_EQ(t.g.menu.currentmenu, opened ? menu::store : menu::none) << c.what;
        EXPECT_EQ(t.wavs(), opened ? std::vector<std::string>{t.sound(cue::openstore)} : std::vector<std::string>{})
            << c.what;
    }
}

TEST(Hiring, UniqueLeavesOutTypesOnTheFieldEnemiesAreNeverOffered) {
    struct Case {
        int uniquemode;
        std::vector<std::string> offered;
    };
    for (const auto& c : {Case{0, {"1", "3", "4"}}, Case{1, {"4"}}}) {
        UiGame t;
        int archer = t.addtype({.name = "Archer", .side = side::friend_});
        t.addtype({.name = "Wolf", .side = side::enemy});
        int troll = t.addtype({.name = "Troll", .side = side::both});
        t.addtype({.name = "Monk", .side = side::both});
        t.place(2, 9, archer);
        t.place(4, 2, troll, 1);  // an invader of a type both sides may field
        t.g.bf.uniquemode = c.uniquemode;
        t.cursor(1, 1);
        t.key(vk::space);
        EXPECT_EQ(t.g.units.List2, c.offered) << "uniquemode " << c.uniquemode;
    }
}

TEST(BattlefieldKeys, ResourcesForecastTurnAndModifiersThatDoNothing) {
    UiGame t;
    int knight = t.addtype({.name = "Knight"});
    t.place(1, 4, knight);     // fluffy 5
    t.place(2, 2, knight);     // confusion 2
    t.place(3, 9, knight, 1);  // an invader earns nothing
    t.g.bf.fluffypoints = 12;
    t.g.bf.confusionpoints = 0.5;
    t.g.bf.angerpoints = 3;
    t.g.bf.turn = 4;
    EXPECT_THAT(t.keys({{'Z'}, {'Z', mod::shift}, {'X'}, {vk::enter}}),
                ElementsAre("You have 12 fluffy points, 0.5 confusion points, and 3 anger points.",
                            "Based on troop placement, you will gain 5 fluffy points, 2 confusion points, and 0 anger "
                            "points on the next turn.",
                            "You are on turn 4.", "Hold shift and press enter to end your turn."));
    EXPECT_TRUE(t.keys({{vk::enter, mod::ctrl},
                        {vk::enter, mod::alt},
                        {'Z', mod::ctrl},
                        {vk::left, mod::shift},
                        {vk::space, mod::shift},
                        {'Q'}})
                    .empty());
    EXPECT_EQ(t.g.cursor.cursorspot, 1);
    EXPECT_EQ(t.g.bf.turn, 4);
}

TEST(BattlefieldKeys, EscapeOpensTheMainMenuAndKeysAreIgnoredWhileSendingKeys) {
    UiGame t;
    t.g.speech.sendingkeys = 1;
    EXPECT_TRUE(t.keys({{vk::escape}, {'Z'}}).empty());
    EXPECT_EQ(t.g.menu.currentmenu, menu::none);
    t.g.speech.sendingkeys = 0;
    t.g.menu.returnmenu = 3;
    EXPECT_EQ(t.key(vk::escape), "Main menu");
    EXPECT_EQ(t.g.menu.currentmenu, menu::main);
    EXPECT_EQ(t.g.menu.menuchoice, 0);
    EXPECT_EQ(t.g.menu.returnmenu, 0);
}

}  // namespace
}  // namespace gm::test
