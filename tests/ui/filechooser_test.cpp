// The spoken file chooser: walking the saved games, typing a name, refusing names that leave the folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/ui/ui_game.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using Lines = std::vector<std::string>;

struct Press {
    Press(int k, int s = 0, std::string t = {}) : keycode(k), shift(s), text(std::move(t)) {}
    int keycode;
    int shift;
    std::string text;
};

struct ChooserCase {
    const char* what;
    Lines files;
    std::vector<Press> keys;
    Lines spoken;        // after the opening words
    const char* chosen;  // the name joined to the folder, or null for a cancel
};

TEST(FileChooser, WalkTypeRefuseAndCancel) {
    const ChooserCase cases[] = {
        {"up first lands on the last file, the walk wraps",
         {"alpha", "beta"},
         {{vk::up}, {vk::down}, {vk::down}, {vk::enter}},
         {"beta", "alpha", "beta"},
         "beta"},
        {"typed keys build a name, each echoed",
         {},
         {{'G', mod::shift}, {'A'}, {'M'}, {'E'}, {'7'}, {vk::minus, mod::shift}, {190}, {'S'}, {vk::enter}},
         {"capital G", "a", "m", "e", "7", "underscore", "dot", "s"},
         "Game7_.s"},
        {"the platform's typed text is used when it has one", {}, {{'E', 0, "é"}, {vk::enter}}, {"é"}, "é"},
        {"typing adds to a walked name", {"save"}, {{vk::down}, {'2'}, {vk::enter}}, {"save", "2"}, "save2"},
        {"separators, a parent folder and a leading dot are refused",
         {},
         {{190}, {0, 0, "/"}, {'A'}, {0, 0, "\\"}, {190}, {190}, {vk::enter}},
         {"A name may not start with a dot, hold two dots in a row, or hold a slash or a backslash.",
          "A name may not start with a dot, hold two dots in a row, or hold a slash or a backslash.", "a",
          "A name may not start with a dot, hold two dots in a row, or hold a slash or a backslash.", "dot",
          "A name may not start with a dot, hold two dots in a row, or hold a slash or a backslash."},
         "a."},
        {"backspace says what it deleted; enter with no name asks again",
         {},
         {{'A'}, {'B'}, {vk::back}, {vk::back}, {vk::back}, {vk::enter}, {vk::escape}},
         {"a", "b", "Deleted b", "Deleted a.  The name is empty.", "Nothing to delete.",
          "No name yet.  Type a name, or choose a saved game with the up and down arrows."},
         nullptr},
        {"escape cancels a typed name", {"alpha"}, {{'Z'}, {vk::escape}}, {"z"}, nullptr},
        {"the temporary files of saves cut off by a crash are not listed, nor their names taken",
         {"slot", "slot.saving", "slot.saving12", "slot.savings"},
         {{vk::down},
          {vk::down},
          {vk::down},
          {190},
          {'S'},
          {'A'},
          {'V'},
          {'I'},
          {'N'},
          {'G'},
          {vk::enter},
          {'S'},
          {vk::enter}},
         {"slot", "slot.savings", "slot", "dot", "s", "a", "v", "i", "n", "g",
          "A name may not end in .saving, which the game keeps for a save being written.", "s"},
         "slot.savings"},
        {"running out of input cancels", {"alpha"}, {{vk::down}}, {"alpha"}, nullptr},
        {"ctrl letters and modifier keys type nothing",
         {},
         {{'A', mod::ctrl}, {vk::shift, mod::shift}, {vk::escape}},
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        UiGame t;
        for (const auto& f : c.files) t.folder.write("saves/" + f, "0.8 beta\r\n");
        for (const auto& k : c.keys) t.fake.ev.press(k.keycode, k.shift, k.text);
        const std::string folder = writablepath(t.g, "\\saves\\");
        const std::string chosen = choosefile(t.g, folder);
        Lines spoken = t.spoken();
        ASSERT_FALSE(spoken.empty()) << c.what;
        EXPECT_THAT(spoken[0], StartsWith("Choose a file.")) << c.what;
        spoken.erase(spoken.begin());
        EXPECT_EQ(spoken, c.spoken) << c.what;
        EXPECT_EQ(chosen, c.chosen ? folder + c.chosen : "") << c.what;
        EXPECT_FALSE(t.g.menu.chooser.open) << c.what;
    }
}

TEST(FileChooser, CreatesTheSavesFolderAndTellsWhatItHolds) {
    UiGame t;
    ASSERT_FALSE(std::filesystem::exists(t.folder.path() + "/saves"));
    EXPECT_EQ(choosefile(t.g, writablepath(t.g, "\\saves\\")), "");
    EXPECT_TRUE(std::filesystem::is_directory(t.folder.path() + "/saves"));
    EXPECT_THAT(t.spoken(), ElementsAre(StartsWith("Choose a file.  There are no saved games yet.")));

    UiGame u;
    u.folder.write("saves/one", "x");
    u.folder.write("saves/.hidden", "x");
    u.fake.ev.press(vk::down);
    u.fake.ev.press(vk::down);
    choosefile(u.g, writablepath(u.g, "\\saves\\"));
    EXPECT_THAT(u.spoken(), ElementsAre(StartsWith("Choose a file.  1 saved game."), "one", "one"));
}

TEST(FileChooser, KeysHandledWhileItSpeaksStillReachIt) {
    // A key already waiting is handled by the speech output's pump, through the window's key handler.
    UiGame t;
    t.fake.ev.pending_event(key_event('Q'));
    t.fake.ev.press(vk::enter);
    EXPECT_EQ(choosefile(t.g, writablepath(t.g, "\\saves\\")), writablepath(t.g, "\\saves\\") + "q");
    EXPECT_EQ(t.g.menu.currentmenu, menu::none) << "the key did not reach the battlefield or a menu";
}

TEST(FileChooser, TheMainMenuSavesToTheChosenFileOrSaysCanceled) {
    struct Case {
        std::vector<Press> chooser;
        const char* spoken;
        bool written;
        int menuafter;         // only a save that was written closes the menu
        bool blocked = false;  // a folder of the chosen name stands where the file would go
    };
    const Case cases[] = {
        {{{'M'}, {'E'}, {vk::enter}}, "Game saved.", true, menu::none},
        {{{vk::escape}}, "Canceled.", false, menu::main},
        {{{'M'}, {'E'}, {vk::enter}}, "Error while saving game.", true, menu::main, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoken);
        UiGame t;
        if (c.blocked) std::filesystem::create_directories(t.folder.path() + "/saves/me");
        t.g.menu.currentmenu = menu::main;
        t.fake.ev.press(vk::down);
        t.fake.ev.press(vk::down);
        t.fake.ev.press(vk::enter);
        for (const auto& k : c.chooser) t.fake.ev.press(k.keycode, k.shift, k.text);
        t.run();
        EXPECT_EQ(t.last_spoken(), c.spoken);
        EXPECT_EQ(std::filesystem::exists(t.folder.path() + "/saves/me"), c.written);
        EXPECT_EQ(t.g.menu.currentmenu, c.menuafter);
    }
}

TEST(FileChooser, AGameSavedFromTheMenuLoadsBackAfterClosing) {
    UiGame t;
    t.g.bf.fluffypoints = 42;
    t.g.bf.turn = 5;
    t.g.menu.currentmenu = menu::main;
    for (int k : std::initializer_list<int>{vk::down, vk::down, vk::enter, 'K', 'E', 'P', 'T', vk::enter})
        t.fake.ev.press(k);
    t.run();
    ASSERT_EQ(t.last_spoken(), "Game saved.");
    t.g.menu.currentmenu = menu::main;
    t.g.menu.menuchoice = 0;
    t.g.bf.spawnrate = 0;  // the game closed
    t.g.bf.fluffypoints = 0;
    for (int k : std::initializer_list<int>{vk::down, vk::down, vk::enter, vk::down, vk::enter}) t.fake.ev.press(k);
    t.run();
    EXPECT_THAT(t.spoken(), ::testing::Contains("kept"));
    EXPECT_EQ(t.last_spoken(), "Game loaded.");
    EXPECT_EQ(t.g.bf.fluffypoints, 42);
    EXPECT_EQ(t.g.bf.turn, 5);
    EXPECT_EQ(t.g.bf.spawnrate, 0.5);
    EXPECT_EQ(t.g.menu.currentmenu, menu::none);
}

}  // namespace
}  // namespace gm::test
