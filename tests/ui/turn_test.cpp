// The end of a turn as the player meets it: the turn's lines and sounds, the report file, and both reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/battle.h"
#include "content/kinds.h"
#include "shell/shell.h"
#include "tests/ui/ui_game.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

constexpr const char* kGameBegins = "Game begins:  12-20-2026 23:05:09";

struct TurnGame : UiGame {
    TurnGame() { folder.write("Battlereport.txt", std::string(kGameBegins) + "\r\n"); }
    std::string report() const { return folder.read("Battlereport.txt"); }
};

struct IncomeCase {
    const char* what;
    std::vector<std::pair<int, int>> defenders;  // (path, spot)
    Lines between;                               // the lines between the turn's first and last
    Lines sounds;
    double fluffy, confusion, anger;
};

TEST(EndTurn, GroundIncomeMessagesAndTheReportFile) {
    const IncomeCase cases[] = {
        {"an empty field", {}, {}, {}, 0, 0, 0},
        {"fluffy before confusion, no anger",
         {{2, 2}, {1, 4}},
         {"Due to troop placement, you have gained 5 fluffy points.",
          "Due to troop placement, you have gained 2 confusion points."},
         {cue::fluffy, cue::confusion},
         5,
         2,
         0},
        {"sums over every path",
         {{1, 9}, {4, 6}, {3, 3}},
         {"Due to troop placement, you have gained 15 anger points."},
         {cue::anger},
         0,
         0,
         15},
    };
    for (const auto& c : cases) {
        TurnGame t;
        int knight = t.addtype({.name = "Knight"});
        for (auto [path, spot] : c.defenders) t.place(path, spot, knight);
        t.place(2, 7, knight, 1);  // an invader on a fluffy tile earns nothing
        endturn(t.g);
        Lines lines = {"Beginning turn 1."};
        lines.insert(lines.end(), c.between.begin(), c.between.end());
        lines.push_back("End of turn 1.");
        Lines sounds = {t.sound(cue::beginturn)};
        for (const auto& s : c.sounds) sounds.push_back(t.sound(s.c_str()));
        sounds.push_back(t.sound(cue::endturn));
        EXPECT_EQ(t.g.bf.List1, lines) << c.what;
        EXPECT_EQ(t.g.bf.List4, sounds) << c.what;
        EXPECT_EQ(t.g.bf.List5, lines) << c.what;
        EXPECT_EQ(t.g.bf.List6, sounds) << c.what;
        EXPECT_EQ(t.g.bf.fluffypoints, c.fluffy) << c.what;
        EXPECT_EQ(t.g.bf.confusionpoints, c.confusion) << c.what;
        EXPECT_EQ(t.g.bf.angerpoints, c.anger) << c.what;
        std::string file = std::string(kGameBegins) + "\r\n";
        for (const auto& l : lines) file += l + "\r\n";
        EXPECT_EQ(t.report(), file) << c.what;
    }
}

TEST(EndTurn, TurnsAccumulateInTheWholeGameListsAndTheFile) {
    TurnGame t;
    endturn(t.g);
    endturn(t.g);
    EXPECT_THAT(t.g.bf.List1, ElementsAre("Beginning turn 2.", "End of turn 2."));
    EXPECT_THAT(t.g.bf.List5,
                ElementsAre("Beginning turn 1.", "End of turn 1.", "Beginning turn 2.", "End of turn 2."));
    EXPECT_EQ(t.g.bf.List6.size(), t.g.bf.List5.size());
    EXPECT_EQ(t.report(), std::string(kGameBegins) +
                              "\r\nBeginning turn 1.\r\nEnd of turn 1.\r\nBeginning turn 2.\r\nEnd of turn 2.\r\n");
}

TEST(EndTurn, TheFallOfTheBaseEndsTheTurnUnreported) {
    TurnGame t;
    int orc = t.addtype({.name = "Orc", .speed = 1});
    t.g.units.unittypes[orc].movesounds = 1;
    t.place(1, 1, orc, 1);
    endturn(t.g);
    ASSERT_EQ(t.g.bf.List1.size(), 2u);
    EXPECT_EQ(t.g.bf.List1[0], "Beginning turn 1.");
    EXPECT_THAT(t.g.bf.List1[1], ::testing::HasSubstr("destroyed it"));
    EXPECT_EQ(t.g.bf.List4.size(), 2u);
    EXPECT_TRUE(t.g.bf.List5.empty());
    EXPECT_EQ(t.report(), std::string(kGameBegins) + "\r\n");
}

TEST(TurnRules, LocationPrefixNamesEveryPathByItsPathname) {
    struct Case {
        int path, spot;
        bool withspot;
        const char* prefix;
    };
    const Case cases[] = {
        {1, 3, true, "At Long Tor, spot 3, "},   {2, 1, false, "At Hound Tor, "},
        {3, 12, true, "At Bell Tor, spot 12, "}, {4, 2, false, "At Hay Tor, "},
        {5, 7, true, "At Marsh, spot 7, "},      {6, 1, false, "At Ridge, "},
    };
    UiGame t;
    const char* names[] = {"Long Tor", "Hound Tor", "Bell Tor", "Hay Tor", "Marsh", "Ridge"};
    for (int p = 1; p <= 6; ++p) t.g.bf.pathname[p] = names[p - 1];
    for (const auto& c : cases) EXPECT_EQ(locationprefix(t.g, c.path, c.spot, c.withspot), c.prefix);
}

TEST(TurnRules, UnitSoundDrawsOneOfTheFamilysFiles) {
    struct Case {
        const char* family;
        double r;
        const char* file;
    };
    const Case cases[] =
        {
            {soundfamily::attack, 0.0, "\\attack1.mp3"}, {soundfamily::attack, 0.99, "\\attack3.mp3"},
            {soundfamily::attack, 0.5, "\\attack2.mp3"}, {soundfamily::hurt, 0.7, "\\hurt1.mp3"},
            {soundfamily::killed, 0.9, "\\killed1.mp3"},  // a family without files still names file 1
        };
    UiGame t;
    int t1 = t.addtype({.name = "Ogre"});
    t.g.units.unittypes[t1].attacksounds = 3;
    t.g.units.unittypes[t1].hurtsounds = 1;
    t.g.units.unittypes[t1].killedsounds = 0;
    for (const auto& c : cases) {
        t.fake.rnd.values = {c.r};
        EXPECT_EQ(unitsound(t.g, t1, c.family), t.g.units.unittypes[t1].folder + c.file) << c.r;
    }
}

TEST(BattleReport, ShiftEnterEndsTheTurnAndOpensTheReport) {
    TurnGame t;
    EXPECT_THAT(t.keys({{vk::enter, mod::shift}}), ElementsAre("Battle report"));
    EXPECT_EQ(t.g.bf.turn, 1);
    EXPECT_EQ(t.g.menu.currentmenu, menu::report);
    EXPECT_EQ(t.g.menu.menuchoice, 0);
    EXPECT_THAT(t.wavs(), ElementsAre(t.sound(cue::openreport)));
}

struct ReportCase {
    const char* what;
    int menu;
    std::vector<Key> keys;
    Lines spoken;
    Lines sounds;  // cues of the lines read
};

TEST(BattleReport, LinesWithTheirSoundsClampedAtBothEnds) {
    const ReportCase cases[] = {
        {"any first key reads line 1", menu::report, {{vk::right}}, {"Beginning turn 1."}, {cue::beginturn}},
        {"enter on a line reads it", menu::report, {{vk::enter}}, {"Beginning turn 1."}, {cue::beginturn}},
        {"up on line 1 stays there",
         menu::report,
         {{vk::down}, {vk::up}},
         {"Beginning turn 1.", "Beginning turn 1."},
         {cue::beginturn, cue::beginturn}},
        {"down past the last item stays on it",
         menu::report,
         {{vk::down}, {vk::down}, {vk::down}, {vk::down}},
         {"Beginning turn 1.", "End of turn 1.", "Close battle report", "Close battle report"},
         {cue::beginturn, cue::endturn}},
        {"the total report's last item",
         menu::totalreport,
         {{vk::down}, {vk::down}, {vk::down}, {vk::left}},
         {"Beginning turn 1.", "End of turn 1.", "Close total battle report", "End of turn 1."},
         {cue::beginturn, cue::endturn, cue::endturn}},
    };
    for (const auto& c : cases) {
        TurnGame t;
        endturn(t.g);
        t.g.menu.currentmenu = c.menu;
        Lines sounds;
        for (const auto& s : c.sounds) sounds.push_back(t.sound(s.c_str()));
        t.fake.transcript.clear();
        for (const Key& k : c.keys) form_keydown(t.g, k.event());
        EXPECT_EQ(t.spoken(), c.spoken) << c.what;
        EXPECT_EQ(t.mp3s(), sounds) << c.what;
        EXPECT_EQ(t.g.menu.currentmenu, c.menu) << c.what;
    }
}

TEST(BattleReport, EnterOnTheLastItemClosesBothReports) {
    for (int report : {menu::report, menu::totalreport}) {
        TurnGame t;
        endturn(t.g);
        t.g.menu.currentmenu = report;
        EXPECT_EQ(t.keys({{vk::up}, {vk::down}, {vk::down}, {vk::enter}}).size(), 3u);
        EXPECT_EQ(t.g.menu.currentmenu, menu::none);
        EXPECT_EQ(t.g.menu.menuchoice, 0);
        EXPECT_THAT(t.wavs(), ElementsAre(t.sound(cue::closereport)));
    }
}

TEST(TotalReport, OpensAtTheCurrentTurn) {
    struct Case {
        int turns;
        Key key;
        const char* spoken;
    };
    const Case cases[] = {
        {0, {vk::down}, "Close total battle report"},
        {3, {vk::down}, "Beginning turn 3."},
        {3, {vk::right}, "Beginning turn 3."},
        // The position is the item before the turn's first line, which is never read: Up steps past it.
        {3, {vk::up}, "Beginning turn 2."},
        {1, {'Q'}, "Beginning turn 1."},
    };
    for (const auto& c : cases) {
        TurnGame t;
        for (int i = 0; i < c.turns; ++i) endturn(t.g);
        EXPECT_EQ(t.key('X', mod::shift), "Total battle report");
        EXPECT_THAT(t.wavs(), ElementsAre(t.sound(cue::openreport)));
        EXPECT_EQ(t.key(c.key.keycode, c.key.shift), c.spoken) << c.turns << " turns, key " << c.key.keycode;
    }
}

// The voice, noting how much of the turn's report stood written as each text reached it.
class WatchingVoice : public FakeVoice {
public:
    WatchingVoice(Transcript& t, const Game& g) : FakeVoice(t), g_(g) {}
    bool speak(const std::string& utf8, bool purge) override {
        written.push_back(g_.bf.List1.size());
        return FakeVoice::speak(utf8, purge);
    }
    std::vector<size_t> written;

private:
    const Game& g_;
};

// A turn of thousands of lines is worked out a piece at a time between keys: a key that reads a line
// already written is answered at once, any other waits for the whole turn, and the report's length is
// said at the turn's end when no key came before it.
TEST(BattleReport, ALongTurnAnswersItsFirstLinesBeforeTheRestIsResolved) {
    struct Case {
        const char* what;
        std::vector<Key> keys;  // typed together with Shift+Enter
        bool answeredfirst;     // the key was answered before the rest of the turn was resolved
        const char* said;       // by the key, or nothing when no key came
    };
    const Case cases[] = {
        {"Down reads the first line", {{vk::down}}, true, "Beginning turn 1."},
        {"Home reads the first line", {{vk::home}}, true, "Beginning turn 1."},
        {"End waits for the last item", {{vk::end}}, false, "Close battle report"},
        {"Space waits for the whole turn", {{vk::space}}, false, "Beginning turn 1."},
        {"no key: the length once the turn is over", {}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TurnGame t;
        t.g.speech.hints = true;
        auto voice = std::make_unique<WatchingVoice>(t.fake.transcript, t.g);
        WatchingVoice& watched = *voice;
        t.g.speech.sapivoice = std::move(voice);
        const int worker = t.addtype({.name = "Miller", .rof = 0.0004});  // 2,500 works a turn
        t.g.units.unittypes[worker].kind = kind::economy;
        t.g.units.unittypes[worker].goldattack = 1;
        t.place(1, 5, worker);
        t.fake.ev.pending_event(key_event(vk::enter, mod::shift));
        for (const Key& k : c.keys) t.fake.ev.pending_event(k.event());
        t.fake.transcript.clear();
        Event e;
        while (waitevent(t.g, e, 0)) dispatch(t.g, e);
        const size_t lines = t.g.bf.List1.size();
        ASSERT_GT(lines, 2500u);
        EXPECT_EQ(t.g.bf.List1.back(), "End of turn 1.");
        EXPECT_EQ(t.g.bf.List5, t.g.bf.List1);
        EXPECT_FALSE(turninprogress(t.g));
        EXPECT_FALSE(workunfinished(t.g));
        const std::string size = std::to_string(lines) + " lines.  The arrows read them, Home and End go to the ends, "
                                                         "and the item after the last closes the report.";
        ASSERT_EQ(watched.written.size(), 2u);  // "Battle report", then the key's line or the length
        EXPECT_EQ(watched.written[0], 0u);      // the turn begins once "Battle report" is out
        if (c.said) {
            EXPECT_THAT(t.spoken(), ElementsAre("Battle report", c.said));
            EXPECT_TRUE(t.fake.lines("say queued: ").empty());
            EXPECT_EQ(watched.written[1] < lines, c.answeredfirst);
        } else {
            EXPECT_THAT(t.spoken(), ElementsAre("Battle report"));
            EXPECT_THAT(t.fake.lines("say queued: "), ElementsAre(size));
            EXPECT_EQ(watched.written[1], lines);
        }
        if (c.keys.size() == 1 && c.keys[0].keycode == vk::end) {
            EXPECT_EQ(t.g.menu.menuchoice, static_cast<int>(lines) + 1);
        }
        std::string file = std::string(kGameBegins) + "\r\n";
        for (const auto& l : t.g.bf.List1) file += l + "\r\n";
        EXPECT_EQ(t.report(), file);
    }
}

}  // namespace
}  // namespace gm::test
