// The event dispatcher, the waiting `hold` and the main loop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/shell/shell_fixture.h"

namespace gm::test {
namespace {

Event of(EventKind kind, int timer = 0) {
    Event e;
    e.kind = kind;
    e.timer = timer;
    return e;
}

TEST(Hold, ServesWaitingEventsUntilTheHolderFires) {
    ShellGame t;
    t.give_voice();
    t.fake.ev.pending_event(t.key(vk::tab));  // pressed while the game holds
    t.fake.ev.pending_event(of(EventKind::paint));
    t.fake.ev.press(vk::plus);  // pressed only after the hold
    hold(t.g, 0.5);
    EXPECT_EQ(t.g.speech.speechmode, speechmode::title);
    EXPECT_EQ(t.fake.ev.now_ms, 500);
    EXPECT_EQ(t.g.shell.holderinterval, 0);
    EXPECT_TRUE(t.fake.ev.pending.empty());
    ASSERT_EQ(t.fake.ev.scripted.size(), 1u);
    EXPECT_EQ(t.g.speech.sapirate, 7);
}

TEST(Hold, IntervalInWholeMilliseconds) {
    struct Case {
        double seconds;
        long long ms;  // 0: returns at once without a timer
    };
    const Case cases[] = {
        {0.5, 500},
        {2, 2000},
        {0.0012, 1},
        {0.0004, 0},
        {0, 0},
        {-3, 0},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {1e300, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ShellGame t;
        hold(t.g, c.seconds);
        EXPECT_EQ(t.fake.ev.now_ms, c.ms);
        EXPECT_TRUE(t.fake.ev.pending.empty());
    }
}

TEST(Hold, GivesUpWhenTheWindowCloses) {
    ShellGame t;
    t.fake.ev.pending_event(of(EventKind::quit));
    hold(t.g, 10);
    EXPECT_TRUE(t.g.shell.quitting);
    EXPECT_EQ(t.g.shell.holderinterval, 0);
}

TEST(Dispatch, EachKindOfEvent) {
    ShellGame t;
    t.give_voice();
    t.g.shell.holderinterval = 300;
    dispatch(t.g, of(EventKind::timer, kHolderTimer + 1));  // not the holder's
    EXPECT_EQ(t.g.shell.holderinterval, 300);
    dispatch(t.g, of(EventKind::timer, kHolderTimer));
    EXPECT_EQ(t.g.shell.holderinterval, 0);
    dispatch(t.g, t.key(vk::tab, mod::shift));
    EXPECT_EQ(t.g.speech.speechmode, speechmode::title);
    dispatch(t.g, of(EventKind::quit));
    EXPECT_TRUE(t.g.shell.quitting);
}

// The music loop is served after every event, a channel's end included, instead of on a fast timer.
TEST(Dispatch, EveryEventTicksTheMusicLoop) {
    for (EventKind kind : {EventKind::channel_ended, EventKind::paint, EventKind::key}) {
        ShellGame t;
        t.folder.write("Missions/Moor/music.mp3", "music");
        t.g.missions.missioncount = 1;
        t.g.missions.selectedmission = 1;
        t.g.missions.missions[1].missionmusic = 1;
        std::string music = contentpath(t.g, "\\Missions\\Moor\\music.mp3");
        ASSERT_TRUE(mp3load(t.g, 0, music));
        t.fake.mp3.finish(0);
        dispatch(t.g, of(kind));
        EXPECT_EQ(t.fake.mp3.played, std::vector<std::string>{music});
    }
}

// While a message box waits, keys that reach a pump are for the box, not for the game under it; a
// repaint of the picture draws the box again on top.
TEST(Dispatch, AnOpenBoxKeepsKeysAndStaysOnTop) {
    ShellGame t;
    t.give_voice();
    t.g.shell.boxes.push_back({"Unit file damaged.", "", false});
    t.g.menu.currentmenu = menu::none;
    dispatch(t.g, t.key('Z'));
    EXPECT_EQ(t.fake.lines("say: "), std::vector<std::string>{"Unit file damaged."});
    dispatch(t.g, t.key(vk::enter));
    EXPECT_TRUE(t.g.shell.boxes.back().answered);
    t.fake.canv.clear({});
    dispatch(t.g, of(EventKind::paint));
    refresh(t.g);  // as the game does before it waits again
    bool drawn = false;
    for (const auto& text : t.fake.canv.texts) drawn = drawn || text.text == "Unit file damaged.";
    EXPECT_TRUE(drawn);
}

TEST(Run, HandlesEventsUntilTheWindowCloses) {
    ShellGame t;
    t.give_voice();
    t.fake.ev.press(vk::tab);
    t.fake.ev.script(of(EventKind::quit));
    t.fake.ev.press(vk::tab);  // never reached
    run(t.g);
    EXPECT_EQ(t.g.speech.speechmode, speechmode::title);
    EXPECT_TRUE(t.g.shell.quitting);
    EXPECT_EQ(t.fake.ev.scripted.size(), 1u);
}

}  // namespace
}  // namespace gm::test
