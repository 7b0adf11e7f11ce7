// The keys that work anywhere, inside the help and the gallery too; Home and End in the file chooser;
// a help that lists only what acts now; a lone Ctrl that stops the voice in every place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/ui_game.h"
#include "ui/keytable.h"
#include "ui/ui_parts.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

struct AnywhereGame : UiGame {
    AnywhereGame() {
        addtype({.name = "Archer"});
        cursor(1, 3);
        fake.screen_reader_installed = false;
        loadjaws(g);
    }
};

TEST(Anywhere, TheGlobalKeysWorkInsideTheHelpAndTheGallery) {
    for (int open : {vk::f1, vk::f11}) {
        SCOPED_TRACE(open == vk::f1 ? "help" : "gallery");
        AnywhereGame t;
        t.key('X');  // "You are on turn 0.", for F2
        t.key(open);
        const auto& lines = t.g.menu.overlay.lines;
        const int n = static_cast<int>(lines.size());
        const std::string place = open == vk::f1 ? "Help." : "Sound gallery.";
        EXPECT_THAT(t.keys({{vk::f5}, {vk::down}, {vk::down}, {vk::down}, {vk::f5}, {vk::f2}, {vk::f3}, {vk::plus},
                            {vk::minus}, {vk::f7}, {vk::f8}, {vk::f9}, {vk::f10}, {vk::f6}}),
                    ElementsAre(place + "  Nothing chosen yet, " + std::to_string(n) + " items.", lines[0], lines[1],
                                lines[2], place + "  " + lines[2] + "  3 of " + std::to_string(n) + ".",
                                "You are on turn 0.", "You are on turn 0.", "Sapi rate raised to 8.",
                                "Sapi rate lowered to 7.", "Effects volume 90 percent.", "Effects volume 100 percent.",
                                "Music volume 90 percent.", "Music volume 100 percent.",
                                "No invaders on the field.  No more invaders to come."));
        EXPECT_EQ(t.g.menu.overlay.index, 2) << "a global key moved the list";
        t.key(vk::tab);
        EXPECT_EQ(t.g.speech.speechmode, speechmode::title) << "Tab inside the list";
        EXPECT_EQ(t.g.menu.currentmenu, menu::none);
    }
    // F11 inside the help opens the gallery, whose own F11 then leaves it.
    AnywhereGame t;
    t.key(vk::f1);
    EXPECT_THAT(t.key(vk::f11), StartsWith("Sound gallery, "));
    EXPECT_EQ(t.key(vk::f11), "Sound gallery closed.");
    EXPECT_EQ(t.g.menu.overlay.kind, overlay::none);
}

TEST(Anywhere, HomeAndEndInTheFileChooser) {
    AnywhereGame t;
    for (const char* name : {"alpha", "beta", "gamma"}) t.folder.write(std::string("saves/") + name, "x");
    for (int k : {vk::end, vk::home, vk::down, vk::end, vk::enter}) t.fake.ev.press(k);
    t.fake.transcript.clear();
    EXPECT_EQ(choosefile(t.g, writablepath(t.g, "\\saves\\")), writablepath(t.g, "\\saves\\gamma"));
    auto said = t.spoken();
    said.erase(said.begin());  // the opening words
    EXPECT_THAT(said, ElementsAre("gamma", "alpha", "beta", "gamma"));
    AnywhereGame none;
    none.fake.ev.press(vk::home);
    none.fake.ev.press(vk::escape);
    choosefile(none.g, writablepath(none.g, "\\saves\\"));
    EXPECT_EQ(none.last_spoken(), "There are no saved games yet.  Type a name for a new one.");
}

// Help names only the keys that act now: a main menu without a game has nothing to close or return to.
TEST(Anywhere, HelpListsOnlyTheKeysThatActNow) {
    const std::string close = "Shift+Enter: close the current game, on its item.";
    const std::string back = "Escape: back to the game in progress.";
    const std::string f6 = "F6: the invader nearest your base on each path, and how many are still to come.";
    for (bool ingame : {false, true}) {
        SCOPED_TRACE(ingame ? "a game in progress" : "no game");
        AnywhereGame t;
        t.g.bf.spawnrate = ingame ? 0.5 : 0;
        t.g.menu.currentmenu = menu::main;
        t.key(vk::f1);
        const auto& lines = t.g.menu.overlay.lines;
        for (const std::string& l : {close, back, f6})
            EXPECT_EQ(std::count(lines.begin(), lines.end(), l), ingame ? 1 : 0) << l;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Control: stop speech: silence what the voice is saying."),
                  1);
        EXPECT_EQ(std::count(lines.begin(),
                             lines.end(), "F12: the options: hints, the volumes of the effects, the music and the voice."),
                  1);
    }
    // In the help itself, F1 is its own key (it leaves), not the global one.
    AnywhereGame t;
    t.key(vk::f1);
    t.key(vk::escape);
    t.key(vk::f11);
    t.key(vk::f1);  // the help, over the gallery
    const auto& lines = t.g.menu.overlay.lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "F11: leave the gallery."), 1) << "the gallery's own F11";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "F11: the sound gallery: every sound of the game by what it means."),
              0)
        << "a global key the gallery keeps for itself";
    AnywhereGame field;
    field.key(vk::f1);
    const auto& keys = field.g.menu.overlay.lines;
    for (const char* k : {"P: this path: its length, where invaders enter, and who stands on it.",
                          "Ctrl+Left arrow: the next occupied spot nearer your base.",
                          "Ctrl+Right arrow: the next occupied spot farther from your base."})
        EXPECT_EQ(std::count(keys.begin(), keys.end(), k), 1) << k;
}

// Ctrl alone stops the voice wherever the player is, and is no command otherwise.
TEST(Anywhere, ALoneCtrlStopsTheVoiceInEveryPlace) {
    const struct {
        const char* what;
        int menu;
        int opens;  // a key that opens a list first, or 0
    } places[] = {
        {"battlefield", menu::none, 0}, {"main menu", menu::main, 0}, {"store", menu::store, 0},
        {"report", menu::report, 0},    {"help", menu::none, vk::f1}, {"gallery", menu::none, vk::f11},
        {"options", menu::none, vk::f12},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.what);
        AnywhereGame t;
        t.g.menu.currentmenu = p.menu;
        t.g.menu.menuchoice = 1;
        if (p.opens) t.key(p.opens);
        const auto overlay = t.g.menu.overlay.kind;
        const auto before = t.g.speech.history;
        t.keys({{vk::control, mod::ctrl}});
        EXPECT_THAT(t.fake.transcript, ElementsAre("voice stop"));
        EXPECT_EQ(t.g.menu.currentmenu, p.menu);
        EXPECT_EQ(t.g.menu.overlay.kind, overlay);
        EXPECT_EQ(t.g.speech.history, before);
    }
    // In a message box and in the file chooser, which wait for keys themselves.
    AnywhereGame box;
    box.fake.ev.press(vk::control, mod::ctrl);
    box.fake.ev.press(vk::enter);
    msgbox(box.g, "Unit file damaged.");
    EXPECT_EQ(std::count(box.fake.transcript.begin(), box.fake.transcript.end(), "voice stop"), 1);
    AnywhereGame chooser;
    chooser.fake.ev.press(vk::control, mod::ctrl);
    chooser.fake.ev.press(vk::escape);
    choosefile(chooser.g, writablepath(chooser.g, "\\saves\\"));
    EXPECT_EQ(std::count(chooser.fake.transcript.begin(), chooser.fake.transcript.end(), "voice stop"), 1);
}

}  // namespace
}  // namespace gm::test
