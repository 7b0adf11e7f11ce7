// The global keys in every place: help, the last message and its history, where am I, the threat
// overview, the volumes, the sound gallery; Home, End and lone modifiers; saving over a saved game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "shell/numform.h"
#include "tests/ui/ui_game.h"
#include "ui/keytable.h"
#include "ui/ui_parts.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using Spoken = std::vector<std::string>;

// A game in progress with a defender and two invaders, a report of two lines and a store of two types.
struct PlacesGame : UiGame {
    PlacesGame() {
        archer = addtype({.name = "Archer", .side = side::friend_});
        raider = addtype({.name = "Raider", .side = side::enemy, .health = 30});
        place(1, 2, archer);
        place(3, 4, raider, 1);
        g.bf.occupanthealth[3][4] = 20;
        place(2, 7, raider, 1);
        g.bf.turn = 5;
        g.bf.enemiesleft = 6;
        g.bf.List3 = {"2"};
        g.bf.List1 = {"Beginning turn 5.", "End of turn 5."};
        g.bf.List4 = {sound(cue::beginturn), sound(cue::endturn)};
        g.bf.List5 = g.bf.List1;
        g.bf.List6 = g.bf.List4;
        cursor(1, 3);
    }
    void go(int where, int choice = 0) {
        if (where == menu::store) {
            key(vk::space);
        } else {
            g.menu.currentmenu = where;
        }
        g.menu.menuchoice = choice;
    }
    int archer, raider;
};

struct PlaceCase {
    const char* what;
    int where, choice;
    std::vector<Key> keys;
    Spoken spoken;
};

TEST(GlobalKeys, KeysInAndSpeechOutInEachPlace) {
    const PlaceCase cases[] = {
        {"F5 on the battlefield",
         menu::none,
         0,
         {{vk::f5}},
         {"North, spot 3, turn 5.  Defending this location produces 2 anger points each turn."}},
        {"F6: nearest the base first, then what is still to come",
         menu::none,
         0,
         {{vk::f6}},
         {"South: Raider at spot 4, 20 of 30 health, 4 spots from your base.  East: Raider at spot 7, 30 of 30 "
          "health, 7 spots from your base.  7 invaders still to come."}},
        {"F5 in the main menu", menu::main, 2, {{vk::f5}}, {"Main menu.  Save current game.  2 of 3."}},
        {"F5 in a fresh menu", menu::difficulty, 0, {{vk::f5}}, {"Difficulty menu.  Nothing chosen yet, 11 items."}},
        {"F5 in the store", menu::store, 2, {{vk::f5}}, {"Store.  Return to game  2 of 2."}},
        {"F5 in the battle report", menu::report, 1, {{vk::f5}}, {"Battle report.  Beginning turn 5.  1 of 3."}},
        {"Home and End in the main menu",
         menu::main,
         2,
         {{vk::end}, {vk::home}},
         {"Exit the game", "Close current game.  (Warning, All progress will be lost.)"}},
        {"End in the store is Return to game",
         menu::store,
         0,
         {{vk::end}, {vk::home}},
         {"Return to game", "Archer.  Archer description."}},
        {"Home and End in the report",
         menu::report,
         0,
         {{vk::end}, {vk::home}},
         {"Close battle report", "Beginning turn 5."}},
        {"modifiers alone say nothing in menus",
         menu::main,
         1,
         {{vk::shift, mod::shift}, {vk::control, mod::ctrl}},
         {}},
        {"Shift then plus raises the rate without the menu item",
         menu::main,
         0,
         {{vk::shift, mod::shift}, {vk::plus, mod::shift}},
         {"Sapi rate raised to 8."}},
        {"a lone modifier in the store", menu::store, 1, {{vk::alt, mod::alt}}, {}},
        {"a lone modifier in the report", menu::totalreport, 1, {{vk::shift, mod::shift}}, {}},
        {"F7 and F10 in the store",
         menu::store,
         1,
         {{vk::f7}, {vk::f7}, {vk::f10}},
         {"Effects volume 90 percent.", "Effects volume 80 percent.", "Music volume 100 percent."}},
        {"F9 in a report",
         menu::report,
         1,
         {{vk::f9}, {vk::f8}},
         {"Music volume 90 percent.", "Effects volume 100 percent."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlacesGame t;
        t.go(c.where, c.choice);
        EXPECT_EQ(t.keys(c.keys), c.spoken);
    }
}

TEST(GlobalKeys, WhereAmIWhereInvadersEnter) {
    PlacesGame t;
    t.g.bf.pathspots[2] = 7;
    t.cursor(2, 7);
    t.g.bf.occupant[2][7] = 0;  // the raider there is told as the arrows tell it (FieldReading)
    EXPECT_EQ(t.key(vk::f5),
              "East, spot 7, turn 5.  Invaders enter here.  Defending this location produces 8 fluffy "
              "points each turn.");
    t.cursor(1, 10);
    EXPECT_EQ(t.key(vk::f5),
              "North, spot 10, turn 5.  Invaders enter here.  You may not place defenders on this location.");
}

TEST(GlobalKeys, TheThreatOverviewWithoutInvadersAndWithoutAGame) {
    PlacesGame t;
    t.g.bf.occupant[3][4] = t.g.bf.occupant[2][7] = 0;
    t.g.bf.enemiesleft = 0;
    t.g.bf.List3.clear();
    EXPECT_EQ(t.key(vk::f6), "No invaders on the field.  No more invaders to come.");
    t.g.bf.spawnrate = 0;
    t.g.menu.currentmenu = menu::main;
    EXPECT_EQ(t.key(vk::f6), "No game in progress.");
}

// Help lists the keys of the place and the global keys from the table, and leaves the game as it was.
TEST(Help, ListsThePlaceKeysAndLeavesEverythingAsItWas) {
    const struct {
        int where;
        const char* said;
        Place place;
    } cases[] = {
        {menu::none, "Battlefield.", Place::battlefield},
        {menu::store, "Store.", Place::store},
        {menu::report, "Battle report.", Place::report},
        {menu::main, "Main menu.", Place::mainmenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        PlacesGame t;
        t.go(c.where, 1);
        t.key('Z');  // something said before, which F2 must still repeat after the help
        const auto before = t.g.speech.history;
        std::vector<std::string> lines;
        for (const KeyEntry& k : keytable())
            if (k.place == c.place) lines.push_back(helpline(k));
        ASSERT_GE(lines.size(), 2u);
        Spoken said = t.keys({{vk::f1}, {vk::down}, {vk::down}, {vk::up}, {vk::enter}, {vk::space}, {vk::f1}});
        ASSERT_EQ(said.size(), 5u);
        EXPECT_THAT(said[0], StartsWith(std::string(c.said) + "  Help, "));
        EXPECT_EQ(said[1], lines[0]);
        EXPECT_EQ(said[2], lines[1]);
        EXPECT_EQ(said[3], lines[0]);
        EXPECT_EQ(said[4], "Help closed.");
        EXPECT_EQ(t.g.menu.currentmenu, c.where) << "Enter or Space in the help reached the game";
        EXPECT_EQ(t.g.menu.menuchoice, 1);
        EXPECT_EQ(t.g.cursor.cursorspot, 3);
        EXPECT_EQ(t.g.bf.fluffypoints, 0);
        EXPECT_EQ(t.g.speech.history, before) << "the help went into the history";
    }
}

TEST(Help, TheListEndsWithTheGlobalKeysAndStopsAtItsEnds) {
    PlacesGame t;
    t.key(vk::f1);
    const auto& lines = t.g.menu.overlay.lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "F12: the options: hints, the volumes of the effects, the music and the voice.");
    EXPECT_EQ(t.key(vk::end), lines.back());
    EXPECT_EQ(t.key(vk::down), lines.back());
    EXPECT_EQ(t.key(vk::home), lines.front());
    EXPECT_EQ(t.key(vk::escape), "Help closed.");
}

TEST(History, F2RepeatsAndF3F4WalkWithoutAddingAnything) {
    PlacesGame t;
    t.keys({{'X'}, {'Z'}, {vk::left}});
    const auto before = t.g.speech.history;
    EXPECT_THAT(t.keys({{vk::f2}, {vk::f3}, {vk::f3}, {vk::f3}, {vk::f4}}),
                ElementsAre("North, spot 2.  Archer is defending this position with 10 of 10 health.",
                            "North, spot 2.  Archer is defending this position with 10 of 10 health.",
                            "You have 0 fluffy points, 0 confusion points, and 0 anger points.", "You are on turn 5.",
                            "You have 0 fluffy points, 0 confusion points, and 0 anger points."));
    EXPECT_EQ(t.g.speech.history, before);
    EXPECT_TRUE(t.wavs().empty() && t.mp3s().empty()) << "F2 and F3 make no sound";
    // Any other key leaves the history and does its own work; F3 starts again at the newest message.
    EXPECT_EQ(t.key('X'), "You are on turn 5.");
    EXPECT_EQ(t.key(vk::f3), "You are on turn 5.");
}

TEST(History, KeepsTheLastHundredMessages) {
    PlacesGame t;
    for (int i = 0; i < 130; ++i) sayit(t.g, "message " + std::to_string(i));
    ASSERT_EQ(t.g.speech.history.size(), 100u);
    EXPECT_EQ(t.g.speech.history.front(), "message 30");
    t.key(vk::f3);
    for (int i = 0; i < 120; ++i) t.key(vk::f3);
    EXPECT_EQ(t.last_spoken(), "message 30");
}

TEST(History, NothingSaidYet) {
    UiGame t;
    EXPECT_EQ(t.key(vk::f2), "No messages yet.");
    EXPECT_EQ(t.key(vk::f3), "No messages yet.");
}

TEST(Gallery, WalksTheCuesAndEachTypesFamiliesAndPlaysThem) {
    PlacesGame t;
    const auto said = t.keys({{vk::f11},
                              {vk::down},
                              {vk::enter},
                              {vk::down},
                              {vk::down},
                              {vk::down},
                              {vk::down},
                              {vk::down},
                              {vk::down},
                              {vk::enter},
                              {vk::end},
                              {vk::enter},
                              {'Z'},
                              {vk::escape}});
    EXPECT_THAT(said, ElementsAre(StartsWith("Sound gallery, 18 sounds."), "Turn begins", "Turn ends",
                                  "Fluffy points gained", "Confusion points gained", "Anger points gained", "Victory",
                                  "Store opens", "Raider under the cursor", "Sound gallery closed."));
    EXPECT_THAT(t.wavs(), ElementsAre(t.sound(cue::openstore)));
    EXPECT_THAT(t.mp3s(),
                ElementsAre(t.sound(cue::beginturn), t.g.units.unittypes[t.raider].folder + "\\selected1.mp3"));
    EXPECT_EQ(t.g.menu.currentmenu, menu::none);
    EXPECT_EQ(t.g.bf.fluffypoints, 0) << "Z in the gallery reached the battlefield";
}

struct VolumeGame : UiGame {
    std::string file() const { return folder.read("options.ini"); }
};

// The volumes are rows of options.ini; progress.ini keeps its two lines and volume.ini is only read.
TEST(Volumes, StepsAreSpokenKeptInTheOptionsAndGivenToTheSound) {
    VolumeGame t;
    t.folder.write("progress.ini", " 0 \r\n 7 \r\n");
    EXPECT_THAT(t.keys({{vk::f7}, {vk::f7}, {vk::f7}, {vk::f9}, {vk::f10}, {vk::f10}}),
                ElementsAre("Effects volume 90 percent.", "Effects volume 80 percent.", "Effects volume 70 percent.",
                            "Music volume 90 percent.", "Music volume 100 percent.", "Music volume 100 percent."));
    EXPECT_EQ(t.file(), "hints=off\r\neffects=70\r\nmusic=100\r\nvoicevolume=100\r\n");
    EXPECT_EQ(t.folder.read("progress.ini"), " 0 \r\n 7 \r\n") << "progress.ini stays its two lines";
    EXPECT_FALSE(t.fake.fs.exists(writablepath(t.g, "\\volume.ini")));
    EXPECT_EQ(t.fake.wav.volume, 70);
    EXPECT_EQ(t.fake.mp3.volumes[1], 70);
    EXPECT_EQ(t.fake.mp3.volumes[100], 70);
    EXPECT_EQ(t.fake.mp3.volumes[0], 100);
    for (int i = 0; i < 12; ++i) t.key(vk::f9);
    EXPECT_EQ(t.last_spoken(), "Music volume 0 percent.");
    EXPECT_FALSE(t.fake.fs.exists(writablepath(t.g, "\\options.ini.new")));

    VolumeGame again;
    again.folder.write("options.ini", t.file());
    loadoptions(again.g);
    EXPECT_EQ(again.g.audio.effectsvolume, 70);
    EXPECT_EQ(again.g.audio.musicvolume, 0);
    EXPECT_EQ(again.fake.mp3.volumes[0], 0);
}

// Without options.ini an earlier version's volume.ini is read; a missing or damaged one gives the defaults.
TEST(Volumes, AnOldVolumeFileIsReadOnceWithoutTheOptions) {
    for (const char* content :
         {"", " 70 \r\n", " 70 \r\nloud\r\n", " 170 \r\n 50 \r\n", "\r\n 50 \r\n", " -10 \r\n 5 \r\n"}) {
        VolumeGame t;
        t.g.audio.effectsvolume = t.g.audio.musicvolume = 30;
        t.folder.write("volume.ini", content);
        loadoptions(t.g);
        EXPECT_EQ(t.g.audio.effectsvolume, kDefaultEffectsVolume) << content;
        EXPECT_EQ(t.g.audio.musicvolume, kDefaultMusicVolume) << content;
    }
    VolumeGame old;
    old.folder.write("volume.ini", " 70 \r\n 20 \r\n");
    loadoptions(old.g);
    EXPECT_EQ(old.g.audio.effectsvolume, 70);
    EXPECT_EQ(old.g.audio.musicvolume, 20);
    EXPECT_EQ(old.fake.mp3.volumes[0], 20);
    // Once options.ini is there, volume.ini is left alone.
    old.key(vk::f8);
    VolumeGame later;
    later.folder.write("options.ini", old.file());
    later.folder.write("volume.ini", " 10 \r\n 10 \r\n");
    loadoptions(later.g);
    EXPECT_EQ(later.g.audio.effectsvolume, 80);
    EXPECT_EQ(later.g.audio.musicvolume, 20);
    VolumeGame none;
    loadoptions(none.g);
    EXPECT_EQ(none.g.audio.effectsvolume, kDefaultEffectsVolume);
    EXPECT_EQ(none.g.audio.musicvolume, kDefaultMusicVolume);
}

// Saving over a saved game asks first; only the second Enter writes.
TEST(SaveOver, AnExistingNameIsReplacedOnlyOnTheSecondEnter) {
    const std::string ask = "A saved game named old exists.  Press Enter again to replace it, or Escape to keep it.";
    const struct {
        const char* what;
        std::vector<int> keys;
        bool replaced;
        const char* last;
    } cases[] = {
        {"enter twice replaces", {vk::enter, vk::enter}, true, "Game saved."},
        {"escape keeps it", {vk::enter, vk::escape}, false, "Canceled."},
        {"typing after the question asks again", {vk::enter, 'X', vk::back, vk::enter}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlacesGame t;
        t.folder.write("saves/old", "the old game");
        t.g.menu.currentmenu = menu::main;
        t.g.menu.menuchoice = 2;
        t.fake.ev.press(vk::enter);
        t.fake.ev.press(vk::down);
        for (int k : c.keys) t.fake.ev.press(k);
        t.fake.transcript.clear();
        t.run();
        const auto said = t.spoken();
        EXPECT_EQ(std::count(said.begin(), said.end(), ask), c.last ? 1 : 2);
        EXPECT_EQ(t.folder.read("saves/old") != "the old game", c.replaced);
        if (c.last) {
            EXPECT_EQ(said.back(), c.last);
        }
    }
}

TEST(SaveOver, ANewNameIsSavedAtOnceAndLoadingNeverAsks) {
    PlacesGame t;
    t.g.menu.currentmenu = menu::main;
    t.g.menu.menuchoice = 2;
    for (int k : {vk::enter, int{'N'}, vk::enter}) t.fake.ev.press(k);
    t.run();
    EXPECT_EQ(t.last_spoken(), "Game saved.");
    EXPECT_TRUE(t.fake.fs.exists(writablepath(t.g, "\\saves\\n")));
}

}  // namespace
}  // namespace gm::test
