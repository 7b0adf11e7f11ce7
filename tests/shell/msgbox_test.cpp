// The message box: drawn, spoken exactly as given, and answered from the keyboard.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/cues.h"
#include "platform/posix/text.h"
#include "tests/shell/shell_fixture.h"

namespace gm::test {
namespace {

struct BoxGame : ShellGame {
    BoxGame() {
        give_voice();
        g.menu.currentmenu = menu::none;  // on the battlefield, where Escape and Enter mean something
        g.bf.spawnrate = 1;
        // What the window shows at the moment the box is asked for its next key.
        fake.probe.on_event = [this](const Event&) {
            drawn.clear();
            for (const auto& t : fake.canv.texts) drawn.push_back(t.text);
        };
    }
    bool shows(const std::string& text) const { return std::find(drawn.begin(), drawn.end(), text) != drawn.end(); }
    std::vector<std::string> drawn;
};

TEST(Msgbox, ClosingKeysCloseItAndDoNothingElse) {
    struct Case {
        int keycode, shift;
    };
    for (const Case& c : {Case{vk::enter, 0}, Case{vk::enter, mod::shift}, Case{vk::space, 0}, Case{vk::escape, 0}}) {
        SCOPED_TRACE(c.keycode);
        BoxGame t;
        t.fake.ev.press(c.keycode, c.shift);
        t.fake.ev.press('Z');  // for whatever comes after the box
        msgbox(t.g, "Unable to read the unit file.", "Unit error", true);
        EXPECT_TRUE(t.shows("Unable to read the unit file."));
        EXPECT_TRUE(t.shows("Unit error"));
        EXPECT_TRUE(t.shows("OK"));
        EXPECT_EQ(t.delivered(), std::vector<std::string>{"say: Unable to read the unit file."});
        EXPECT_EQ(t.g.menu.currentmenu, menu::none);
        EXPECT_EQ(t.fake.ev.scripted.size(), 1u);
        EXPECT_TRUE(t.g.shell.boxes.empty());
    }
}

// A player in a mode that says nothing can still reach the voice; any other key repeats the text.
TEST(Msgbox, SpeechKeysWorkAndOtherKeysRepeat) {
    BoxGame t;
    for (const char* c : {cue::sapi, cue::nvda}) t.folder.write(std::string(c).substr(1), "wav");
    wavinit(t.g, 1);
    t.g.speech.speechmode = -1;
    for (int k : {int{'A'}, vk::tab, vk::shift, int{'B'}, vk::plus, vk::enter}) t.fake.ev.press(k);
    msgbox(t.g, "Bad file.");
    EXPECT_EQ(t.delivered(), (std::vector<std::string>{"title: Tolvane's Grindlemoor (v0.8 beta)", "say: Bad file.",
                                                       "say: Sapi rate raised to 8."}));
    EXPECT_EQ(t.fake.lines("wav: "), std::vector<std::string>{contentpath(t.g, cue::sapi)});
    EXPECT_TRUE(t.fake.ev.scripted.empty());
}

TEST(Msgbox, ClosesWhenNoKeyCanCome) {
    BoxGame t;
    msgbox(t.g, "First.");  // nothing scripted: the wait gives up
    t.fake.ev.pending_event([] {
        Event e;
        e.kind = EventKind::quit;
        return e;
    }());
    t.fake.ev.press(vk::enter);
    msgbox(t.g, "Second.");
    EXPECT_TRUE(t.g.shell.quitting);
    EXPECT_EQ(t.fake.ev.scripted.size(), 1u);
    EXPECT_EQ(t.fake.lines("say: "), (std::vector<std::string>{"First.", "Second."}));
}

// In the voice mode a box that no voice can speak is read from the title while it is open.
TEST(Msgbox, ReadFromTheTitleWhenNoVoiceCanSpeakIt) {
    const std::string before = "Tolvane's Grindlemoor (v0.8 beta)";
    struct Case {
        const char* name;
        bool voice, failed;
        std::vector<std::string> delivered;
    };
    const Case cases[] = {
        {"no voice", false, false, {"title: Bad file."}},
        {"a voice that stopped answering", true, true, {"say: Bad file.", "title: Bad file."}},
        {"a voice that speaks", true, false, {"say: Bad file."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxGame t;
        if (!c.voice) t.g.speech.sapivoice.reset();
        if (c.failed) t.fake.voice->failure = "The daemon did not answer.";
        t.g.p.window().set_title(before);
        t.fake.transcript.clear();
        std::string title_while_open;
        t.fake.probe.on_event = [&](const Event&) { title_while_open = t.g.p.window().title(); };
        t.fake.ev.press(vk::enter);
        msgbox(t.g, "Bad file.");
        EXPECT_EQ(t.delivered(), c.delivered);
        EXPECT_EQ(title_while_open, c.voice && !c.failed ? before : "Bad file.");
    }
}

TEST(Msgbox, LongTextIsWrappedBetweenWordsAndCharacters) {
    BoxGame t;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
    text += std::string(60, 'x') + " ";
    for (int i = 0; i < 90; ++i) text += "\xC3\xA9";  // a long word of two-byte characters
    t.fake.ev.press(vk::enter);
    msgbox(t.g, text);
    std::vector<std::string> lines;
    for (const auto& d : t.drawn)
        if (d != "OK" && d != "Grindlemoor") lines.push_back(d);
    ASSERT_GT(lines.size(), 3u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_TRUE(valid_utf8(l)) << l;
        joined += l;
    }
    std::string unspaced;
    for (char c : text)
        if (c != ' ') unspaced += c;
    std::string joined_unspaced;
    for (char c : joined)
        if (c != ' ') joined_unspaced += c;
    EXPECT_EQ(joined_unspaced, unspaced);
    EXPECT_EQ(t.fake.lines("say: "), std::vector<std::string>{text});
}

}  // namespace
}  // namespace gm::test
