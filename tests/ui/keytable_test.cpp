// The key table: no key of a place hidden behind a global key, every entry named, and held keys that act once.
#include "ui/keytable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tests/ui/ui_game.h"
#include "ui/ui_parts.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;

Event keyof(const KeyEntry& k) { return key_event(k.keycode, k.mods == kAnyMods ? 0 : k.mods); }

TEST(KeyTable, NoKeyOfAPlaceIsShadowedByAGlobalKey) {
    for (const KeyEntry& k : keytable()) {
        if (k.place == Place::global || overlayplace(k.place) || k.keycode == kAnyKey) continue;
        const KeyEntry* global = findglobal(k.place, keyof(k));
        EXPECT_EQ(global, nullptr) << placename(k.place) << " " << k.name << " is hidden behind the global "
                                   << (global ? global->name : "");
    }
}

TEST(KeyTable, EveryEntryIsNamedDescribedAndReachable) {
    std::set<std::tuple<Place, int, int>> seen;
    for (const KeyEntry& k : keytable()) {
        EXPECT_NE(std::string(k.name), "") << placename(k.place) << " key " << k.keycode;
        EXPECT_NE(std::string(k.does), "") << placename(k.place) << " " << k.name;
        EXPECT_NE(k.run, nullptr) << placename(k.place) << " " << k.name;
        EXPECT_TRUE(seen.insert({k.place, k.keycode, k.mods}).second)
            << placename(k.place) << " " << k.name << " is in the table twice";
        if (k.place == Place::global || k.keycode == kAnyKey) continue;
        // An entry answering any modifiers before an exact one would hide it.
        EXPECT_EQ(findkey(k.place, keyof(k)), &k) << placename(k.place) << " " << k.name << " never answers";
    }
}

TEST(KeyTable, EveryPlaceHasANameAndAnswersHelp) {
    for (Place p : {Place::battlefield, Place::mainmenu, Place::missions, Place::difficulty, Place::store,
                    Place::report, Place::totalreport, Place::chooser, Place::msgbox}) {
        EXPECT_NE(placename(p), "");
        EXPECT_NE(findglobal(p, key_event(vk::f1)), nullptr) << placename(p);
    }
}

// Holding a key: the keyboard sends one key-down and then repeats of it until the key is let go.
struct HeldGame : UiGame {
    HeldGame() {
        dog = addtype({.name = "Shepherd's Dog", .fluffy = 10});
        g.bf.fluffypoints = g.bf.confusionpoints = g.bf.angerpoints = 70;
        cursor(1, 3);
    }
    int dog;
};

TEST(HeldKeys, SpaceDownAndAHeldShiftEnterBuyOnceAndEndNoTurn) {
    HeldGame t;
    t.fake.ev.hold(vk::space, 0, 5);
    t.fake.ev.hold(vk::down, 0, 0);
    t.fake.ev.hold(vk::enter, mod::shift, 20);
    t.run();
    EXPECT_EQ(t.g.bf.turn, 0) << "a repeat ended the turn";
    EXPECT_EQ(t.g.menu.currentmenu, menu::none);
    EXPECT_EQ(t.g.bf.occupant[1][3], t.dog);
    EXPECT_EQ(t.g.bf.fluffypoints, 60) << "bought more than once";
    const auto said = t.spoken();
    EXPECT_EQ(std::count(said.begin(), said.end(), "A new defender, Shepherd's Dog, is set to defend this location!"),
              1);
    EXPECT_EQ(std::count(said.begin(), said.end(), "Hire a new defender"), 1);
}

TEST(HeldKeys, WalkingTypingAndTheRateRepeatWhileEnterAndBoxesDoNot) {
    struct Case {
        const char* what;
        int menu;
        int keycode, shift, repeats;
        std::vector<std::string> spoken;
    };
    const Case cases[] = {
        {"down walks on with each repeat",
         menu::none,
         vk::down,
         0,
         2,
         {"East, spot 1.  Defending this location produces 2 fluffy points each turn.",
          "South, spot 1.  Defending this location produces 2 fluffy points each turn.",
          "West, spot 1.  Defending this location produces 2 fluffy points each turn."}},
        {"plus raises the rate with each repeat",
         menu::none,
         vk::plus,
         0,
         1,
         {"Sapi rate raised to 8.", "Sapi rate raised to 9."}},
        {"enter asks once however long it is held",
         menu::none,
         vk::enter,
         0,
         3,
         {"Hold shift and press enter to end your turn."}},
        {"a held enter chooses one item of a menu",
         menu::main,
         vk::enter,
         0,
         3,
         {"Hold shift and press Enter to confirm."}},
        {"a held shift+x opens the total report once", menu::none, 'X', mod::shift, 2, {"Total battle report"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldGame t;
        t.g.menu.currentmenu = c.menu;
        t.cursor(1, 1);
        t.fake.ev.hold(c.keycode, c.shift, c.repeats);
        t.run();
        EXPECT_EQ(t.spoken(), c.spoken);
    }
}

TEST(HeldKeys, AKeyHeldInAMessageBoxActsOnce) {
    for (int keycode : {int{'Z'}, vk::enter}) {
        HeldGame t;
        t.fake.ev.hold(keycode, 0, 3);
        t.fake.ev.press(vk::escape);
        msgbox(t.g, "Unit file damaged.");
        // Z says the box again once; Enter closes it, and its repeats reach the battlefield but do nothing.
        const std::vector<std::string> expected =
            keycode == 'Z' ? std::vector<std::string>{"Unit file damaged.", "Unit file damaged."}
                           : std::vector<std::string>{"Unit file damaged."};
        EXPECT_EQ(t.spoken(), expected) << keycode;
        t.run();
        EXPECT_EQ(t.g.menu.currentmenu, keycode == 'Z' ? menu::none : menu::main) << keycode;
    }
}

// Function keys and the keypad share their codes with lower-case letters and the back quote: the store's
// jump and the chooser's typing go by the character typed.
TEST(TypedCharacters, FunctionAndKeypadKeysNeverJumpOrType) {
    UiGame t;
    t.addtype({.name = "Archer"});
    t.addtype({.name = "Peat Cutter"});
    t.cursor(1, 3);
    t.key(vk::space);
    EXPECT_THAT(t.keys({{vk::f1}, {vk::escape}}), ElementsAre(testing::StartsWith("Store.  Help, "), "Help closed."));
    EXPECT_EQ(t.g.menu.menuchoice, 0) << "F1 moved in the store";
    EXPECT_THAT(t.keys({{'P'}}), ElementsAre("Peat Cutter.  Peat Cutter description."));
    t.fake.ev.press(vk::f2);
    t.fake.ev.press(96, 0, "0");  // keypad 0, which shares its code with the back quote
    t.fake.ev.press(vk::enter);
    EXPECT_EQ(choosefile(t.g, writablepath(t.g, "\\saves\\")), writablepath(t.g, "\\saves\\0"));
}

TEST(TypedCharacters, AFreshStoreJumpsToItemOneToo) {
    UiGame t;
    t.addtype({.name = "Archer"});
    t.addtype({.name = "Knight"});
    t.cursor(1, 3);
    t.key(vk::space);
    EXPECT_EQ(t.key('A'), "Archer.  Archer description.");
    EXPECT_EQ(t.g.menu.menuchoice, 1);
    t.key(vk::escape);
    t.key(vk::space);
    EXPECT_EQ(t.key('K'), "Knight.  Knight description.");
    EXPECT_EQ(t.g.menu.menuchoice, 2);
}

}  // namespace
}  // namespace gm::test
