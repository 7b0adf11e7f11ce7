// The menu graph: first keys in fresh menus, Escape's meanings, the way into a game and out of the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/ui_game.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;
using Spoken = std::vector<std::string>;

const char* const kDefaultMission = "The default mission.  A simple map with 4 basic paths, each with 10 spots.";

struct GraphCase {
    const char* what;
    bool ingame;
    int menu;
    std::vector<Key> keys;
    Spoken spoken;
    int endmenu;
};

TEST(MenuGraph, KeysAndWhereTheyLead) {
    const GraphCase cases[] = {
        {"enter on a fresh main menu starts a new game",
         false,
         menu::main,
         {{vk::enter}},
         {"Choose your mission."},
         menu::missions},
        {"during a game enter only asks for shift",
         true,
         menu::main,
         {{vk::enter}},
         {"Hold shift and press Enter to confirm."},
         menu::main},
        {"ctrl with enter on close game speaks the label",
         true,
         menu::main,
         {{vk::enter, mod::ctrl}},
         {"Close current game.  (Warning, All progress will be lost.)"},
         menu::main},
        {"an arrow with shift held, which only the menu's other keys answer, walks as the arrow does",
         false,
         menu::main,
         {{vk::down, mod::shift}, {vk::down, mod::shift}, {vk::up, mod::ctrl}},
         {"Start a new game.", "Load a saved game.", "Start a new game."},
         menu::main},
        {"up first lands on the last item, down wraps to the first",
         false,
         menu::main,
         {{vk::up}, {vk::down}},
         {"Exit the game", "Start a new game."},
         menu::main},
        {"the second item follows the game's state",
         true,
         menu::main,
         {{vk::down}, {vk::down}},
         {"Close current game.  (Warning, All progress will be lost.)", "Save current game."},
         menu::main},
        {"escape before any game repeats item 1", false, menu::main, {{vk::escape}}, {"Start a new game."}, menu::main},
        {"escape during a game closes the main menu", true, menu::main, {{vk::escape}}, {"Menu closed"}, menu::none},
        {"shift enter closes the game and escape no longer closes the menu",
         true,
         menu::main,
         {{vk::enter, mod::shift}, {vk::escape}, {vk::down}},
         {"Game closed.  Main menu.", "Start a new game.", "Load a saved game."},
         menu::main},
        {"escape in the mission menu does not go back",
         false,
         menu::missions,
         {{vk::escape}},
         {kDefaultMission},
         menu::missions},
        {"the mission menu's last item goes back to the main menu",
         false,
         menu::missions,
         {{vk::up}, {vk::enter}},
         {"Previous menu", "Main manu"},
         menu::main},
        {"escape in the difficulty menu does not go back",
         false,
         menu::difficulty,
         {{vk::escape}, {vk::up}},
         {"Easy mode, Clone war.  (Begin with 100 of each resource, and face 10 enemies.  Clone war allows you to "
          "have multiple copies of the same unit on the battlefield.)",
          "Previous menu"},
         menu::difficulty},
        {"the difficulty menu's last item goes back to the missions",
         false,
         menu::difficulty,
         {{vk::up}, {vk::enter}},
         {"Previous menu", "Select mission"},
         menu::missions},
        {"escape closes the total report during a game",
         true,
         menu::totalreport,
         {{vk::escape}},
         {"Report closed"},
         menu::none},
        {"escape in the total report without a game is an ordinary key",
         false,
         menu::totalreport,
         {{vk::escape}},
         {"Close total battle report"},
         menu::totalreport},
        {"escape in the battle report reads the line and stays",
         true,
         menu::report,
         {{vk::escape}},
         {"Beginning turn 1."},
         menu::report},
    };
    for (const auto& c : cases) {
        UiGame t;
        t.g.bf.spawnrate = c.ingame ? 0.5 : 0;
        t.g.bf.List1 = {"Beginning turn 1.", "End of turn 1."};
        t.g.bf.List4 = {t.sound(cue::beginturn), t.sound(cue::endturn)};
        t.g.menu.currentmenu = c.menu;
        t.fake.transcript.clear();
        for (const Key& k : c.keys) form_keydown(t.g, k.event());
        EXPECT_EQ(t.spoken(), c.spoken) << c.what;
        EXPECT_EQ(t.g.menu.currentmenu, c.endmenu) << c.what;
    }
}

TEST(MenuGraph, TheWayBackRecordsWhereThePlayerCameFrom) {
    UiGame t;
    t.g.bf.spawnrate = 0;
    t.g.menu.currentmenu = menu::main;
    t.g.cursor = {7, 3};
    t.g.bf.pathcount = 6;
    t.keys({{vk::enter}});
    EXPECT_EQ(t.g.menu.returnmenu, menu::main);
    EXPECT_EQ(t.g.cursor.cursorpath, 1);
    EXPECT_EQ(t.g.cursor.cursorspot, 1);
    EXPECT_EQ(t.g.bf.pathcount, 4);
    t.keys({{vk::enter}});  // the default mission
    EXPECT_EQ(t.g.menu.currentmenu, menu::difficulty);
    EXPECT_EQ(t.g.menu.returnmenu, menu::main) << "entering the difficulty menu leaves it";
    t.keys({{vk::up}, {vk::enter}});
    EXPECT_EQ(t.g.menu.returnmenu, menu::difficulty);
    t.keys({{vk::up}, {vk::enter}});
    EXPECT_EQ(t.g.menu.returnmenu, menu::missions);
}

TEST(MenuGraph, MissionPreviewPlaysOnlyMissionsWithMusic) {
    UiGame t;
    t.g.bf.spawnrate = 0;
    t.g.menu.currentmenu = menu::missions;
    t.g.missions.missioncount = 2;
    t.g.missions.missions[1] = {"Fens", "Wet ground.", 1, t.fake.fs.content_folders().front() + "\\Missions\\Fens"};
    t.g.missions.missions[2] = {"Dunes", "Dry ground.", 0, t.fake.fs.content_folders().front() + "\\Missions\\Dunes"};
    t.folder.write("Missions/Fens/music.mp3", "music");
    EXPECT_THAT(
        t.keys({{vk::down}, {vk::down}, {vk::down}, {vk::down}}),
        ElementsAre(kDefaultMission, "Mission Fens.  Wet ground.", "Mission Dunes.  Dry ground.", "Previous menu"));
    EXPECT_THAT(t.fake.lines("mp3 play 0: "), ElementsAre(t.g.missions.missions[1].missionfolder + "\\music.mp3"));
    EXPECT_FALSE(t.fake.mp3.channels[0].playing) << "moving on to a mission without music stops the preview";
    t.keys({{vk::up}, {vk::enter}});
    EXPECT_EQ(t.g.missions.selectedmission, 2);
    EXPECT_EQ(t.last_spoken(), "Choose difficulty");
}

TEST(MenuGraph, ChoosingADifficultyStartsTheGameWithItsPreset) {
    struct Case {
        int item;
        int uniquemode;
        double resources, enemies, rate;
    };
    for (const auto& c : {Case{1, 0, 100, 10, 0.25}, Case{9, 1, 40, 40, 1}}) {
        UiGame t;
        t.g.bf.spawnrate = 0;
        t.g.bf.fluffypoints = 3;
        t.g.menu.currentmenu = menu::difficulty;
        t.g.cursor = {5, 4};
        for (int i = 0; i < c.item; ++i) form_keydown(t.g, vk::down, 0);
        EXPECT_EQ(t.key(vk::enter), "The game has begun.  Place your troops.") << c.item;
        EXPECT_EQ(t.g.menu.currentmenu, menu::none);
        EXPECT_EQ(t.g.menu.returnmenu, 0);
        EXPECT_EQ(t.g.bf.uniquemode, c.uniquemode);
        EXPECT_EQ(t.g.bf.fluffypoints, c.resources);
        EXPECT_EQ(t.g.bf.angerpoints, c.resources);
        EXPECT_EQ(t.g.bf.enemiesleft, c.enemies);
        EXPECT_EQ(t.g.bf.spawnrate, c.rate);
        EXPECT_EQ(t.g.cursor.cursorpath, 1);
        EXPECT_EQ(t.g.cursor.cursorspot, 1);
    }
}

// The problems of the unit files a new game reads are each shown in a box, in the order of the folders,
// before the game is announced.
TEST(MenuGraph, ANewGameShowsTheUnitFilesProblemsBeforeItBegins) {
    UiGame t;
    t.folder.write("Units/a/unit.txt", "");
    t.folder.write("Units/b/unit.txt", "name=Broken\r\nhealth=lots\r\n");
    t.g.menu.currentmenu = menu::difficulty;
    EXPECT_THAT(t.keys({{vk::enter}}), ElementsAre("Health error while loading the character a.",
                                                   "Unknown error while loading the character Broken.",
                                                   "The game has begun.  Place your troops."));
    EXPECT_TRUE(t.g.shell.boxes.empty());
}

TEST(MenuGraph, ExitSaysGoodbyeAndEndsTheProgram) {
    UiGame t;
    t.g.menu.currentmenu = menu::main;
    EXPECT_THAT(t.keys({{vk::up}, {vk::enter}}), ElementsAre("Exit the game", "Goodbye"));
    EXPECT_TRUE(t.fake.ev.quit_called);
    EXPECT_TRUE(t.g.shell.quitting);
}

TEST(MenuGraph, SpeechKeysWorkInEveryMenuAndLeaveItOpen) {
    for (int open : {menu::main, menu::missions, menu::difficulty, menu::report, menu::store, menu::totalreport}) {
        UiGame t;
        t.g.menu.currentmenu = open;
        t.g.menu.menuchoice = 1;
        EXPECT_EQ(t.key(vk::plus), "Sapi rate raised to 8.") << open;
        EXPECT_EQ(t.key(vk::numpad_minus), "Sapi rate lowered to 7.") << open;
        EXPECT_EQ(t.g.menu.currentmenu, open);
        EXPECT_EQ(t.g.menu.menuchoice, 1) << open;
    }
}

}  // namespace
}  // namespace gm::test
