// The speech output: what each mode delivers, the caption detour, the title-reading chord.
#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.h"

namespace gm::test {
namespace {

TEST(Sayit, EachModeDeliversThroughItsOwnChannel) {
    struct Case {
        int mode;
        bool voice, reader;
        std::vector<std::string> delivered;
    };
    const Case cases[] = {
        {0, true, false, {"say: Ready."}},
        {0, false, false, {"title: Ready."}},  // no voice: the title takes its texts, never silence
        {1, true, false, {"title: Ready."}},
        {3, true, true, {"reader: Ready."}},
        {3, true, false, {}},
        {-1, true, true, {}},  // a damaged settings file
        {4, true, true, {}},
        {32767, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ShellGame t;
        if (c.voice) t.give_voice();
        if (c.reader) {
            t.fake.screen_reader_installed = true;
            loadjaws(t.g);
        }
        t.g.speech.speechmode = c.mode;
        sayit(t.g, "Ready.");
        EXPECT_EQ(t.delivered(), c.delivered);
        EXPECT_TRUE(t.fake.ev.injected.empty());
    }
}

// The voice speaks asynchronously and then lets waiting events run; each new text cuts off the last.
TEST(Sayit, VoiceInterruptsAndServesPendingEvents) {
    ShellGame t;
    t.give_voice();
    t.fake.ev.pending_event(t.key(vk::tab));
    sayit(t.g, "First.");
    EXPECT_TRUE(t.fake.ev.pending.empty());
    EXPECT_EQ(t.g.speech.speechmode, speechmode::title);                  // the Tab was handled inside sayit
    EXPECT_EQ(t.fake.transcript.front(), "say: First.");  // purging speech ("say queued:" would be a queue)
}

// A voice that stopped answering leaves no one in silence: its texts go to the title as well until it
// answers again, and then the title is the game's own again.
TEST(Sayit, AVoiceThatStoppedAnsweringIsBackedByTheTitle) {
    ShellGame t;
    t.give_voice();
    t.g.p.window().set_title("Tolvane's Grindlemoor (v0.8 beta)");
    t.fake.voice->failure = "The daemon did not answer.";
    t.fake.transcript.clear();
    sayit(t.g, "Main menu");
    sayit(t.g, "Main menu");
    EXPECT_EQ(t.delivered(), (std::vector<std::string>{"say: Main menu", "title: Main menu", "say: Main menu",
                                                       "title:  Main menu", "title: Main menu"}));
    t.fake.voice->failure.clear();
    t.fake.transcript.clear();
    sayit(t.g, "Start a new game.");
    sayit(t.g, "Load a saved game.");
    EXPECT_EQ(t.delivered(),
              (std::vector<std::string>{"say: Start a new game.", "title: Tolvane's Grindlemoor (v0.8 beta)",
                                        "say: Load a saved game."}));
}

// A dead voice's text is in the title before anything the key held back for its speech (a sound to
// decode, the turn to resolve) runs, so the player waits for none of it.
TEST(Sayit, ADeadVoicesTitleComesBeforeTheHeldWork) {
    ShellGame t;
    t.give_voice();
    t.fake.voice->failure = "The daemon did not answer.";
    std::string title_when_held;
    t.g.shell.holdingforspeech = true;
    afterspeech(t.g, [&] { title_when_held = t.g.p.window().title(); });
    sayit(t.g, "Battle report");
    EXPECT_EQ(title_when_held, "Battle report");
    EXPECT_TRUE(t.g.shell.afterspeech.empty());
}

// A text of any length goes out cut to kMaxSpokenBytes, never within a character, in every mode; a
// repeat of the cut text still takes the spaced detour.
TEST(Sayit, LongTextsAreCutAtACharacterBoundaryInEveryMode) {
    const std::string fits(kMaxSpokenBytes, 'a');
    struct Case {
        const char* what;
        std::string text, delivered;
    };
    const Case cases[] = {
        {"short", "Ready.", "Ready."},
        {"exactly the limit", fits, fits},
        {"one byte over", fits + "b", fits},
        {"20 MB, a description in one line", std::string(20 << 20, 'd'), std::string(kMaxSpokenBytes, 'd')},
        // "é" is two bytes; one that would straddle the limit is left out whole.
        {"a two-byte letter across the limit", fits.substr(1) + "\xC3\xA9", fits.substr(1)},
        {"a four-byte letter across the limit", fits.substr(2) + "\xF0\x9F\x90\xBA", fits.substr(2)},
        {"a three-byte letter just inside", fits.substr(3) + "\xE2\x82\xAC!", fits.substr(3) + "\xE2\x82\xAC"},
        // No character has more than three continuation bytes: a longer stray run is cut three back.
        {"stray continuation bytes across the limit", fits.substr(5) + std::string(6, '\x80'),
         fits.substr(5) + std::string(2, '\x80')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int mode : {0, 1, 2, 3}) {
            ShellGame t;
            t.give_voice();
            t.fake.screen_reader_installed = true;
            loadjaws(t.g);
            t.g.speech.speechmode = mode;
            sayit(t.g, c.text);
            sayit(t.g, c.text);
            const char* channel = mode == 0 ? "say: " : mode == 3 ? "reader: " : "title: ";
            std::vector<std::string> got = t.fake.lines(channel);
            ASSERT_FALSE(got.empty()) << mode;
            EXPECT_TRUE(got.front() == c.delivered) << mode << ": " << got.front().size() << " bytes";
            if (mode == 1 || mode == 2) {
                EXPECT_EQ(t.fake.win.titles.size(), 3u) << "the repeat goes through the spaced title";
                EXPECT_LE(t.fake.win.titles[1].size(), kMaxSpokenBytes + 1);
            }
        }
    }
}

// The history keeps 64 KiB of a text, cut before the character that would be split: back over every
// continuation byte there, however many.
TEST(Sayit, TheHistoryKeepsALongTextCutAtACharacter) {
    constexpr std::size_t kKept = 64 * 1024;
    const std::string fits(kKept, 'a');
    struct Case {
        const char* what;
        std::string text;
        std::size_t kept;
    };
    const Case cases[] = {
        {"exactly the length kept", fits, kKept},
        {"one byte over", fits + "b", kKept},
        {"a two-byte letter across the cut", fits.substr(1) + "\xC3\xA9", kKept - 1},
        {"a four-byte letter across the cut", fits.substr(2) + "\xF0\x9F\x90\xBA", kKept - 2},
        {"a stray run across the cut, back to the byte before it", fits.substr(5) + std::string(6, '\x80'), kKept - 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellGame t;
        sayit(t.g, c.text);
        ASSERT_FALSE(t.g.speech.history.empty());
        EXPECT_EQ(t.g.speech.history.back(), c.text.substr(0, c.kept));
    }
}

TEST(Sayit, CaptionModeRepeatsThroughASpacedTitle) {
    for (int mode : {1, 2}) {
        ShellGame t;
        t.g.speech.speechmode = mode;
        sayit(t.g, "North, spot 1.");
        sayit(t.g, "North, spot 1.");
        sayit(t.g, "East, spot 1.");
        EXPECT_EQ(t.fake.win.titles,
                  (std::vector<std::string>{"North, spot 1.", " North, spot 1.", "North, spot 1.", "East, spot 1."}));
    }
}

TEST(Sayit, ChordIsPressedAndReleasedWhileKeysAreIgnored) {
    ShellGame t;
    t.g.speech.speechmode = speechmode::chord;
    t.g.menu.currentmenu = menu::none;
    std::vector<int> sendingkeys_at_keys;
    t.fake.probe.on_event = [&](const Event& e) {
        if (e.kind == EventKind::key) sendingkeys_at_keys.push_back(t.g.speech.sendingkeys);
    };
    sayit(t.g, "Battle report");

    std::vector<std::string> expected = {"title: Battle report", "inject: down 17", "inject: down 16",
                                         "inject: down 84",      "inject: up 17",   "inject: up 16",
                                         "inject: up 84"};
    EXPECT_EQ(t.fake.transcript, expected);  // the chord's keys did nothing: no speech, no title
    EXPECT_EQ(sendingkeys_at_keys, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(t.g.speech.sendingkeys, 0);
    EXPECT_EQ(t.fake.win.title_, "Battle report");
    EXPECT_TRUE(t.fake.ev.pending.empty());
}

TEST(Sayit, FailuresInsideAreIgnored) {
    ShellGame t;
    t.give_voice();
    t.fake.voice->fail_speak = true;
    sayit(t.g, "Lost.");
    t.g.speech.speechmode = speechmode::chord;
    t.fake.win.fail = true;
    sayit(t.g, "Lost too.");
    EXPECT_EQ(t.g.speech.sendingkeys, 0);
    EXPECT_EQ(t.fake.ev.injected.size(), 6u);  // the chord still went out
}

// The voice takes a text and fails on it afterwards (its engine refused it, or stopped answering):
// when it says its state changed, the text is shown in the title, once; in the other modes, or with
// the voice answering, the news changes nothing.
TEST(Speechchanged, AVoiceThatFailedOnItsLastTextShowsItInTheTitle) {
    struct Case {
        int mode;
        bool failed;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {0, true, {"Load a saved game."}},
        {0, false, {}},
        {1, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.failed);
        ShellGame t;
        t.give_voice();
        t.g.speech.speechmode = c.mode;
        sayit(t.g, "Load a saved game.");
        t.fake.win.titles.clear();
        if (c.failed) t.fake.voice->failure = "The SAPI voice cannot speak (error 0x80004005).";
        Event news;
        news.kind = EventKind::speech;
        t.fake.ev.pending.push_back(news);
        t.fake.ev.pending.push_back(news);
        pump(t.g);
        EXPECT_EQ(t.fake.win.titles, c.titles);
        EXPECT_EQ(t.g.speech.titlefallback, c.failed && c.mode == 0);
        // The voice speaks again: in the voice mode the game's own title comes back at once.
        t.fake.voice->failure.clear();
        t.fake.win.titles.clear();
        t.fake.ev.pending.push_back(news);
        pump(t.g);
        EXPECT_EQ(t.fake.win.titles, c.failed && c.mode == 0 ? std::vector<std::string>{form_title(t.g)}
                                                             : std::vector<std::string>{});
        EXPECT_FALSE(t.g.speech.titlefallback);
    }
}

// A screen reader that refuses a text (mode 3) has it shown in the title, as a failed voice has; the
// title is given back with the first text it takes again.
TEST(Sayit, ReaderThatRefusesFallsBackToTheTitle) {
    ShellGame t;
    t.fake.screen_reader_installed = true;
    loadjaws(t.g);
    t.g.speech.speechmode = speechmode::reader;
    t.g.p.window().set_title(form_title(t.g));
    sayit(t.g, "Start a new game.");
    t.fake.reader->refuse = true;
    sayit(t.g, "Load a saved game.");
    sayit(t.g, "Exit the game");
    t.fake.reader->refuse = false;
    sayit(t.g, "Start a new game.");
    EXPECT_EQ(t.fake.lines("reader: "), (std::vector<std::string>{"Start a new game.", "Start a new game."}));
    EXPECT_EQ(t.fake.lines("title: "),
              (std::vector<std::string>{form_title(t.g), "Load a saved game.", "Exit the game", form_title(t.g)}));
    EXPECT_FALSE(t.g.speech.titlefallback);
}

TEST(Loadjaws, FindsTheReaderOnlyWhenInstalled) {
    for (bool installed : {false, true}) {
        ShellGame t;
        t.fake.screen_reader_installed = installed;
        loadjaws(t.g);
        EXPECT_EQ(t.g.speech.jawsavailable, installed ? 1 : 0);
        EXPECT_EQ(t.g.speech.jawsapi != nullptr, installed);
    }
}

}  // namespace
}  // namespace gm::test
