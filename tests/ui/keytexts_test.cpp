// The game's own fixed texts that tell the player a key (the help's and the options' opening lines, the
// hints, "Hold shift and press Enter") are kept as they are; the keys they name must be keys of the table
// where they are said, so that moving a key in the table cannot leave a text telling the old one.
#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/ui_game.h"
#include "ui/keytable.h"
#include "ui/ui_parts.h"

namespace gm::test {
namespace {

struct TextCase {
    const char* what;
    std::function<void(UiGame&)> setup;  // brings the game to where the text is said
    std::vector<Key> keys;               // and says it
    const char* text;                    // a part of what is said
    Place place;                         // where the keys it names must work
    std::vector<Key> named;
};

// The entry that answers the key at `place` with a meaning of its own: not an "any other key" entry.
const KeyEntry* answering(Place place, const Key& key) {
    const Event e = key.event();
    const KeyEntry* k = place == Place::global ? findglobal(Place::battlefield, e) : findkey(place, e);
    if (!k && !overlayplace(place)) k = findglobal(place, e);
    return k && k->keycode != kAnyKey ? k : nullptr;
}

TEST(KeyTexts, TheKeysTheGameTellsOfAreKeysOfTheTableThere) {
    auto menu = [](int m) { return [m](UiGame& t) { t.g.menu.currentmenu = m; }; };
    auto none = [](UiGame&) {};
    const TextCase cases[] = {
        {"the help's opening line",
         none,
         {{vk::f1}},
         "The arrows walk the list, Escape or F1 leaves it.",
         Place::help,
         {{vk::up}, {vk::down}, {vk::escape}, {vk::f1}}},
        {"the options' opening line",
         none,
         {{vk::f12}},
         "Up and Down walk them, Left, Right or Enter change a value, F1 explains a row, Escape or F12 ",
         Place::options,
         {{vk::up}, {vk::down}, {vk::left}, {vk::right}, {vk::enter}, {vk::f1}, {vk::escape}, {vk::f12}}},
        {"Enter on the battlefield",
         none,
         {{vk::enter}},
         "Hold shift and press enter to end your turn.",
         Place::battlefield,
         {{vk::enter, mod::shift}}},
        {"Enter on closing the game",
         menu(menu::main),
         {{vk::enter}},
         "Hold shift and press Enter to confirm.",
         Place::mainmenu,
         {{vk::enter, mod::shift}}},
        {"Enter in the store",
         [](UiGame& t) { t.addtype({.name = "Archer"}); },
         {{vk::space}, {vk::down}, {vk::enter}},
         "Hold shift and press Enter to confirm this purchase.  To hear health stats about this soldier, press 1.  "
         "For attack strength press 2.  For information about battling this enemy, press 3.",
         Place::store,
         {{vk::enter, mod::shift}, {'1'}, {'2'}, {'3'}}},
        {"the report's length",
         none,
         {{'X', mod::shift}},
         "The arrows read them, Home and End go to the ends",
         Place::totalreport,
         {{vk::up}, {vk::down}, {vk::home}, {vk::end}}},
        {"the welcome",
         [](UiGame& t) { sayhintwelcome(t.g); },
         {},
         "Press F1 anywhere to hear the keys that work there.  The arrows walk every list and Enter chooses.  F12 "
         "opens the options.",
         Place::global,
         {{vk::f1}, {vk::f12}}},
        {"a new game",
         [](UiGame& t) { sayhintnewgame(t.g); },
         {},
         "Space hires a defender for this spot, the arrows move along and between the paths, and Shift+Enter ends "
         "the turn.",
         Place::battlefield,
         {{vk::space}, {vk::up}, {vk::left}, {vk::enter, mod::shift}}},
        {"a lost game, on the battlefield",
         [](UiGame& t) {
             t.g.bf.List1 = {"At North, spot 1, Game over, you lose."};
             t.g.menu.currentmenu = menu::report;
         },
         {{vk::end}, {vk::enter}},
         "end more turns with Shift+Enter, or press Escape for the main menu",
         Place::battlefield,
         {{vk::enter, mod::shift}, {vk::escape}}},
        {"a lost game, in the main menu",
         [](UiGame& t) {
             t.g.bf.List1 = {"At North, spot 1, Game over, you lose."};
             t.g.menu.currentmenu = menu::report;
         },
         {{vk::end}, {vk::enter}},
         "where Shift+Enter on its first item closes the game and Enter then starts",
         Place::mainmenu,
         {{vk::enter, mod::shift}, {vk::enter}}},
        {"Tab away from the voice",
         [](UiGame& t) { sayhinttab(t.g, 1, 3); },
         {},
         "To come back to the voice, press Tab 3 times.",
         Place::global,
         {{vk::tab}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiGame t;
        t.g.speech.hints = true;
        c.setup(t);
        for (const Key& k : c.keys) form_keydown(t.g, k.event());
        std::string said;
        for (const auto& line : t.fake.lines("say")) said += line + "\n";  // spoken, and queued behind
        EXPECT_NE(said.find(c.text), std::string::npos) << "the game no longer says: " << c.text << "\n" << said;
        for (const Key& k : c.named)
            EXPECT_NE(answering(c.place, k), nullptr)
                << placename(c.place) << " has no key " << k.keycode << " (mods " << k.shift << ") of its own";
    }
}

}  // namespace
}  // namespace gm::test
