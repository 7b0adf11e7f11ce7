// The keys that work everywhere: Tab through the speech modes, plus and minus for the voice's rate.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/cues.h"
#include "shell/numform.h"
#include "tests/shell/shell_fixture.h"

namespace gm::test {
namespace {

const std::string kTitle = "Tolvane's Grindlemoor (v0.8 beta)";

struct SpeechKeys : ShellGame {
    SpeechKeys() {
        give_voice();
        for (const char* c : {cue::sapi, cue::nvda, cue::we, cue::jaws}) folder.write(std::string(c).substr(1), "wav");
        wavinit(g, 1);
        g.p.window().set_title("Some spoken text");
        fake.transcript.clear();
    }
    std::vector<std::string> wavs() const { return fake.lines("wav: "); }
};

TEST(SpeechKeys, TabCyclesTheModes) {
    struct Case {
        int from;
        bool reader;
        int shift;
        int to;
        std::vector<std::string> delivered;
        const char* cue;  // nullptr: no sound
    };
    const std::string jaws_missing = "say: Jaws does not seem to be responding, Sapi on.";
    const Case cases[] = {
        {0, false, 0, 1, {}, cue::nvda},
        {1, false, mod::shift, 2, {}, cue::we},
        {2, true, 0, 3, {"title: " + kTitle}, cue::jaws},
        {2, false, 0, 0, {"title: " + kTitle, jaws_missing}, nullptr},
        {3, true, mod::ctrl | mod::alt, 0, {"title: " + kTitle}, cue::sapi},
        {-1, false, 0, 0, {"title: " + kTitle}, cue::sapi},  // damaged settings: straight back to the voice
        {57, false, 0, 0, {"title: " + kTitle}, cue::sapi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        SpeechKeys t;
        if (c.reader) {
            t.fake.screen_reader_installed = true;
            loadjaws(t.g);
        }
        t.g.speech.speechmode = c.from;
        EXPECT_TRUE(speechkey(t.g, vk::tab, c.shift));
        EXPECT_EQ(t.g.speech.speechmode, c.to);
        EXPECT_EQ(t.delivered(), c.delivered);
        std::vector<std::string> cues;
        if (c.cue) cues.push_back(contentpath(t.g, c.cue));
        EXPECT_EQ(t.wavs(), cues);
        EXPECT_EQ(t.progress(), crlf({dataline(c.to), " 7 "}));
    }
}

// Where injected keys reach no screen reader (a browser page), the chord mode is refused as a missing
// reader is, and the modes around it work as before.
TEST(SpeechKeys, TabRefusesTheChordModeWhereNoChordCanBeSent) {
    struct Case {
        int from;
        bool reader;
        int to;
        std::vector<std::string> delivered;
        const char* cue;
    };
    const std::string jaws_missing = "say: Jaws does not seem to be responding, Sapi on.";
    const Case cases[] = {
        {0, false, 1, {}, cue::nvda},
        {1, false, 0, {"title: " + kTitle, jaws_missing}, nullptr},
        {1, true, 0, {"title: " + kTitle, jaws_missing}, nullptr},
        {2, true, 3, {"title: " + kTitle}, cue::jaws},  // a chord mode kept in progress.ini leads on
        {3, true, 0, {"title: " + kTitle}, cue::sapi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        SpeechKeys t;
        t.fake.read_title_chord = false;
        if (c.reader) {
            t.fake.screen_reader_installed = true;
            loadjaws(t.g);
        }
        t.g.speech.speechmode = c.from;
        EXPECT_TRUE(speechkey(t.g, vk::tab, 0));
        EXPECT_EQ(t.g.speech.speechmode, c.to);
        EXPECT_EQ(t.delivered(), c.delivered);
        std::vector<std::string> cues;
        if (c.cue) cues.push_back(contentpath(t.g, c.cue));
        EXPECT_EQ(t.wavs(), cues);
        EXPECT_EQ(t.progress(), crlf({dataline(c.to), " 7 "}));
    }
}

// Tab into mode 3 looks for the reader again: one that came after start-up is taken, one that went
// away since is not.
TEST(SpeechKeys, TabIntoReaderModeLooksForTheReaderAgain) {
    for (bool at_start : {false, true}) {
        SCOPED_TRACE(at_start);
        SpeechKeys t;
        t.fake.screen_reader_installed = at_start;
        loadjaws(t.g);
        t.fake.screen_reader_installed = !at_start;
        t.g.speech.speechmode = speechmode::chord;
        EXPECT_TRUE(speechkey(t.g, vk::tab, 0));
        EXPECT_EQ(t.g.speech.speechmode, at_start ? speechmode::voice : speechmode::reader);
        EXPECT_EQ(t.g.speech.jawsavailable, at_start ? 0 : 1);
    }
}

TEST(SpeechKeys, PlusAndMinusChangeTheRate) {
    struct Case {
        int from, keycode, shift, to, voicerate;
        const char* said;
    };
    const Case cases[] = {
        {7, vk::plus, 0, 8, 8, "Sapi rate raised to 8."},
        {7, vk::numpad_plus, mod::shift, 8, 8, "Sapi rate raised to 8."},
        {7, vk::minus, 0, 6, 6, "Sapi rate lowered to 6."},
        {7, vk::numpad_minus, mod::ctrl, 6, 6, "Sapi rate lowered to 6."},
        {1, vk::minus, 0, 1, 1, "Sapi rate lowered to 1."},    // never below 1, still announced
        {10, vk::plus, 0, 11, 10, "Sapi rate raised to 11."},  // no upper limit; the voice stops at 10
        {12, vk::minus, 0, 11, 10, "Sapi rate lowered to 11."},
        {11, vk::numpad_minus, 0, 10, 10, "Sapi rate lowered to 10."},
        {-4, vk::minus, 0, -4, -4, "Sapi rate lowered to -4."},  // a saved rate below 1 is not raised either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        SpeechKeys t;
        t.g.speech.sapirate = c.from;
        t.fake.voice->set_rate(std::min(c.from, 10));
        EXPECT_TRUE(speechkey(t.g, c.keycode, c.shift));
        EXPECT_EQ(t.g.speech.sapirate, c.to);
        EXPECT_EQ(t.fake.voice->rate, c.voicerate);
        EXPECT_EQ(t.delivered(), std::vector<std::string>{std::string("say: ") + c.said});
        EXPECT_EQ(t.progress(), crlf({" 0 ", dataline(c.to)}));
    }
}

TEST(SpeechKeys, OtherKeysAreLeftToTheCaller) {
    for (int keycode : {vk::escape, vk::enter, vk::space, vk::shift, int{'T'}, int{'Z'}}) {
        SpeechKeys t;
        EXPECT_FALSE(speechkey(t.g, keycode, 0)) << keycode;
        EXPECT_TRUE(t.fake.transcript.empty());
        EXPECT_FALSE(t.folder.read("progress.ini").size());
    }
}

TEST(SpeechKeys, ASettingsFileThatCannotBeWrittenChangesNothingElse) {
    SpeechKeys t;
    t.folder.write("progress.ini/blocker", "");  // a folder stands where the file would go
    EXPECT_TRUE(speechkey(t.g, vk::plus, 0));
    EXPECT_TRUE(speechkey(t.g, vk::tab, 0));
    EXPECT_EQ(t.g.speech.sapirate, 8);
    EXPECT_EQ(t.g.speech.speechmode, speechmode::title);
    EXPECT_EQ(t.fake.lines("say: "), std::vector<std::string>{"Sapi rate raised to 8."});
    EXPECT_FALSE(t.fake.fs.exists(contentpath(t.g, "\\progress.ini.new")));
}

}  // namespace
}  // namespace gm::test
