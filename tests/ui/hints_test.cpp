// The hints: where each place says where the player is and how to go on, queued behind the game's own
// text; with hints off none of them is said.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/ui_game.h"
#include "ui/ui_parts.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;

struct HintGame : UiGame {
    explicit HintGame(bool hints = true) {
        g.speech.hints = hints;
        archer = addtype({.name = "Archer"});
        cursor(1, 3);
    }
    std::vector<std::string> hints() const { return fake.lines("say queued: "); }
    int archer;
};

struct HintCase {
    const char* what;
    std::function<void(HintGame&)> setup;
    std::vector<Key> keys;
    std::vector<std::string> hints;
};

TEST(Hints, EachPlaceSaysWhereThePlayerIsAndHowToGoOn) {
    const std::string field = "You are on the battlefield, at North, spot 3.";
    const HintCase cases[] = {
        {"leaving the store", [](HintGame&) {}, {{vk::space}, {vk::escape}}, {field}},
        {"leaving the store from its last item", [](HintGame&) {}, {{vk::space}, {vk::end}, {vk::enter}}, {field}},
        {"buying closes the store too", [](HintGame& t) { t.g.bf.fluffypoints = 100; },
         {{vk::space}, {vk::down}, {vk::enter, mod::shift}}, {field}},
        {"Escape leaves the total report and the main menu", [](HintGame& t) { t.g.bf.List5 = {"x"}; },
         {{'X', mod::shift}, {vk::escape}, {vk::escape}, {vk::escape}},
         {"1 line.  The arrows read them, Home and End go to the ends, and the item after the last closes the "
          "report.",
          field, field}},
        {"a report tells its length, and where its end leads",
         [](HintGame& t) {
             t.g.bf.List1 = {"Beginning turn 5.", "End of turn 5."};
             t.g.bf.List4 = {t.sound(cue::beginturn), t.sound(cue::endturn)};
             t.g.bf.List5 = t.g.bf.List1;
             t.g.bf.List6 = t.g.bf.List4;
         },
         {{'X', mod::shift}, {vk::end}, {vk::enter}},
         {"2 lines.  The arrows read them, Home and End go to the ends, and the item after the last closes the "
          "report.",
          field}},
        {"the help and the gallery say where they leave you", [](HintGame&) {},
         {{vk::f1}, {vk::escape}, {vk::f11}, {vk::f11}}, {field, field}},
        {"the options too", [](HintGame&) {}, {{vk::f12}, {vk::f12}}, {field}},
        {"a list closed over a menu", [](HintGame& t) { t.g.menu.currentmenu = menu::main; },
         {{vk::f1}, {vk::f1}}, {"You are in the main menu."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool on : {true, false}) {
            HintGame t(on);
            c.setup(t);
            t.keys(c.keys);
            EXPECT_EQ(t.hints(), on ? c.hints : std::vector<std::string>{}) << (on ? "hints on" : "hints off");
        }
    }
}

// A turn's report: its length once the turn is resolved, and the outcome when the report is left.
TEST(Hints, TheTurnReportCountsItsLinesAndTheEndOfTheGameIsSaid) {
    HintGame t;
    t.g.bf.enemiesleft = 5;
    t.keys({{vk::enter, mod::shift}});
    ASSERT_EQ(t.g.menu.currentmenu, menu::report);
    const auto said = t.fake.lines("say");
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0], ": Battle report");
    EXPECT_EQ(said[1], " queued: " + std::to_string(t.g.bf.List1.size()) +
                           " lines.  The arrows read them, Home and End go to the ends, and the item after the last "
                           "closes the report.");

    const struct {
        const char* what;
        std::vector<std::string> lines;
        const char* cue;      // the sound of the line
        const char* outcome;  // nullptr: none
    } ends[] = {
        {"victory",
         {"You have defeated the last remaining enemy!  You are victorious!"},
         cue::victory,
         "You have won this game."},
        {"defeat",
         {"At North, invader Raider charged into your base and destroyed it!  Game over, you lose."},
         cue::endturn,
         "You have lost this game."},
        {"neither", {"End of turn 5."}, cue::endturn, nullptr},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        HintGame h;
        h.g.bf.List1 = e.lines;
        h.g.bf.List4 = {h.sound(e.cue)};
        h.g.menu.currentmenu = menu::report;
        h.g.menu.menuchoice = static_cast<int>(e.lines.size()) + 1;
        h.keys({{vk::enter}});
        std::vector<std::string> expected;
        if (e.outcome)
            expected.push_back(std::string(e.outcome) +
                               "  It goes on if you like: end more turns with Shift+Enter, or press Escape for the "
                               "main menu, where Shift+Enter on its first item closes the game and Enter then "
                               "starts a new one.");
        expected.push_back("You are on the battlefield, at North, spot 3.");
        EXPECT_EQ(h.hints(), expected);
        EXPECT_EQ(h.g.menu.currentmenu, menu::none);
    }
}

TEST(Hints, AClosedMessageBoxSaysWhereThePlayerIsNow) {
    HintGame t;
    t.fake.ev.press(vk::enter);
    msgbox(t.g, "Unit file damaged.");
    EXPECT_THAT(t.hints(), ElementsAre("You are on the battlefield, at North, spot 3."));
    HintGame quiet(false);
    quiet.fake.ev.press(vk::enter);
    msgbox(quiet.g, "Unit file damaged.");
    EXPECT_TRUE(quiet.hints().empty());
}

// Before Tab takes speech from the voice, the voice says where it goes and how many Tabs bring it back.
TEST(Hints, TabFromTheVoiceSaysWhereSpeechGoesAndTheWayBack) {
    for (bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "with a screen reader's interface" : "without");
        HintGame t;
        t.fake.screen_reader_installed = reader;
        loadjaws(t.g);
        t.keys({{vk::tab}});
        EXPECT_THAT(t.hints(),
                    ElementsAre(std::string("Speech moves to the window title, for a screen reader that reads it.  "
                                            "To come back to the voice, press Tab ") +
                                (reader ? "3" : "2") + " times."));
        EXPECT_EQ(t.g.speech.speechmode, speechmode::title);
        // Away from the voice there is no voice to say it.
        t.keys({{vk::tab}});
        EXPECT_TRUE(t.hints().empty());
    }
    HintGame quiet(false);
    quiet.keys({{vk::tab}});
    EXPECT_TRUE(quiet.hints().empty());
}

// In caption mode the hint is the title the screen reader reads after the game's own text.
TEST(Hints, InCaptionModeTheTitleShowsTheHintAfterTheText) {
    HintGame t;
    t.g.speech.speechmode = speechmode::title;
    t.keys({{vk::space}, {vk::escape}});
    const auto titles = t.fake.lines("title: ");
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "You are on the battlefield, at North, spot 3.");
    EXPECT_EQ(t.g.speech.history.back(), "You are on the battlefield, at North, spot 3.") << "F2 repeats a hint too";
}

}  // namespace
}  // namespace gm::test
