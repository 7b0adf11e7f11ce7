// The options: F12's spoken list of rows, and options.ini, which keeps them a line each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/ui_game.h"
#include "ui/keytable.h"
#include "ui/ui_parts.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

struct OptionsGame : UiGame {
    OptionsGame() { cursor(1, 3); }
    std::string file() const { return folder.read("options.ini"); }
};

const std::string kOpened =
    "Options, 4 rows.  Up and Down walk them, Left, Right or Enter change a value, F1 explains a row, Escape or F12 "
    "leaves.  Hints: off.";

TEST(Options, F12OpensASpokenListWhoseValuesChangeAndAreKept) {
    OptionsGame t;
    EXPECT_THAT(t.keys({{vk::f12},
                        {vk::right},
                        {vk::down},
                        {vk::left},
                        {vk::left},
                        {vk::down},
                        {vk::enter},
                        {vk::down},
                        {vk::right},
                        {vk::left},
                        {vk::down},
                        {vk::f1},
                        {vk::home},
                        {vk::f5},
                        {vk::escape}}),
                ElementsAre(kOpened, "Hints: on.", "Effects volume: 100 percent.", "Effects volume: 90 percent.",
                            "Effects volume: 80 percent.", "Music volume: 100 percent.",
                            "Music volume: 0 percent.",  // Enter goes round from the highest
                            "Voice volume: 100 percent.", "Voice volume: 100 percent.", "Voice volume: 90 percent.",
                            "Voice volume: 90 percent.",  // the list stops at its end
                            "Voice volume: the loudness of the system voice, from 0 to 100 percent.  A screen "
                            "reader keeps its own.",
                            "Hints: on.", "Options.  Hints: on.  1 of 4.", "Options closed."));
    EXPECT_EQ(t.file(), "hints=on\r\neffects=80\r\nmusic=0\r\nvoicevolume=90\r\n");
    EXPECT_EQ(t.fake.voice->volume, 90);
    EXPECT_EQ(t.fake.wav.volume, 80);
    EXPECT_EQ(t.fake.mp3.volumes[0], 0);
    EXPECT_TRUE(t.g.speech.hints);
    EXPECT_EQ(t.g.menu.overlay.kind, overlay::none);
    EXPECT_EQ(t.g.menu.currentmenu, menu::none) << "a key of the options reached the battlefield";
    EXPECT_EQ(t.g.cursor.cursorspot, 3);
    EXPECT_FALSE(t.fake.fs.exists(writablepath(t.g, "\\options.ini.new")));
}

// The file is the player's too: unknown lines stay where they were, a damaged value falls back to the
// row's default, names and values may be written in any letter case and with spaces.
TEST(Options, TheFileKeepsUnknownLinesAndMendsDamagedValues) {
    struct Case {
        const char* what;
        const char* file;
        bool hints;
        int effects, music, voice;
        std::string after;  // the file after one change (F8, effects louder)
    };
    const std::string music = std::to_string(kDefaultMusicVolume);
    const std::string effectsup = std::to_string(kDefaultEffectsVolume + 10);
    const Case cases[] = {
        {"every row", "hints=off\r\neffects=40\r\nmusic=20\r\nvoicevolume=70\r\n", false, 40, 20, 70,
         "hints=off\r\neffects=50\r\nmusic=20\r\nvoicevolume=70\r\n"},
        {"unknown lines and comments stay", "# mine\r\nvoice=Anna\r\nEffects = 30\r\n\r\nlater=1\r\n", true, 30,
         kDefaultMusicVolume, 100,
         "# mine\r\nvoice=Anna\r\neffects=40\r\n\r\nlater=1\r\nhints=on\r\nmusic=" + music + "\r\nvoicevolume=100\r\n"},
        {"damaged values fall back to their defaults", "hints=maybe\r\neffects=loud\r\nmusic=170\r\nvoicevolume=-5\r\n",
         true, kDefaultEffectsVolume, kDefaultMusicVolume, 100,
         "hints=on\r\neffects=" + effectsup + "\r\nmusic=" + music + "\r\nvoicevolume=100\r\n"},
        {"a row named twice: the last one counts, one is kept", "effects=10\r\neffects=20\r\nHINTS=OFF\r\n", false, 20,
         kDefaultMusicVolume, 100, "effects=30\r\nhints=off\r\nmusic=" + music + "\r\nvoicevolume=100\r\n"},
        {"an empty file", "", true, kDefaultEffectsVolume, kDefaultMusicVolume, 100,
         "hints=on\r\neffects=" + effectsup + "\r\nmusic=" + music + "\r\nvoicevolume=100\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsGame t;
        t.folder.write("options.ini", c.file);
        t.folder.write("volume.ini", " 5 \r\n 5 \r\n");  // options.ini is there: the old file is not read
        loadoptions(t.g);
        EXPECT_EQ(t.g.speech.hints, c.hints);
        EXPECT_EQ(t.g.audio.effectsvolume, c.effects);
        EXPECT_EQ(t.g.audio.musicvolume, c.music);
        EXPECT_EQ(t.g.speech.sapivolume, c.voice);
        t.key(vk::f8);
        EXPECT_EQ(t.file(), c.after);
    }
}

TEST(Options, AFileTooLargeToBeOursGivesTheDefaults) {
    OptionsGame t;
    t.folder.write("options.ini", "effects=10\r\n" + std::string(64 * 1024, '#') + "\r\n");
    loadoptions(t.g);
    EXPECT_EQ(t.g.audio.effectsvolume, kDefaultEffectsVolume);
    EXPECT_TRUE(t.g.speech.hints);
}

// Inside the options the other global keys work as everywhere; the options keep their own F1 and F12.
TEST(Options, GlobalKeysWorkInsideAndTheOptionsOpenFromEveryPlace) {
    OptionsGame t;
    t.key(vk::f12);
    EXPECT_THAT(t.keys({{vk::f7}, {vk::plus}, {vk::f2}}),
                ElementsAre("Effects volume 90 percent.", "Sapi rate raised to 8.", "Sapi rate raised to 8."));
    EXPECT_EQ(t.g.menu.overlay.kind, overlay::options);
    for (int where : {menu::main, menu::store, menu::report}) {
        SCOPED_TRACE(where);
        OptionsGame o;
        o.g.menu.currentmenu = where;
        o.g.menu.menuchoice = 1;
        EXPECT_THAT(o.key(vk::f12), StartsWith("Options, 4 rows."));
        EXPECT_EQ(o.key(vk::escape), "Options closed.");
        EXPECT_EQ(o.g.menu.currentmenu, where);
        EXPECT_EQ(o.g.menu.menuchoice, 1);
    }
}


// A voice that offers a choice: two voices, a pitch and two modules, as speech-dispatcher does.
struct VoiceChoiceGame : OptionsGame {
    VoiceChoiceGame() {
        FakeVoice& v = *fake.voice;
        v.installed = {{"Alpha", "en"}, {"Beta", ""}};
        v.pitch_works = true;
        v.module_list = {"espeak-ng", "dummy"};
    }
};

// Moving over a voice puts it to work, so the row's text is said in it; Left and Right stop at the ends
// of the list, the default first. The choices are kept in the file by name.
TEST(Options, TheVoicesRowsWalkTheEnginesListsAndKeepTheChoice) {
    VoiceChoiceGame t;
    EXPECT_THAT(t.keys({{vk::f12}, {vk::end}, {vk::up}, {vk::up}, {vk::right}, {vk::right}, {vk::right}, {vk::left},
                        {vk::down}, {vk::right}, {vk::f1}}),
                ElementsAre(StartsWith("Options, 7 rows."), "Speech module: the default.", "Pitch: 50 percent.",
                            "Voice: the system's default.", "Voice: Alpha, en.", "Voice: Beta.", "Voice: Beta.",
                            "Voice: Alpha, en.", "Pitch: 50 percent.", "Pitch: 60 percent.",
                            "Pitch: how high the voice speaks, from 0 to 100 percent; 50 is the voice's own."));
    EXPECT_THAT(t.fake.voice->choices_made, ElementsAre("voice Alpha", "voice Beta", "voice Alpha", "pitch 60"));
    EXPECT_THAT(t.file(), ::testing::EndsWith("voicevolume=100\r\nvoicename=Alpha\r\npitch=60\r\n"));
    // A new module has voices of its own: the voice goes back to the module's default.
    EXPECT_THAT(t.keys({{vk::down}, {vk::enter}, {vk::enter}}),
                ElementsAre("Speech module: the default.", "Speech module: espeak-ng.", "Speech module: dummy."));
    EXPECT_EQ(t.fake.voice->module, "dummy");
    EXPECT_EQ(t.g.speech.voicename, "");
    EXPECT_THAT(t.file(), ::testing::HasSubstr("voicename=\r\npitch=60\r\nmodule=dummy\r\n"));
}

// The screen reader's modes speak in the reader's voice; a voice without a pitch says so; a voice
// that offers no choice has none of these rows.
TEST(Options, TheVoicesRowsSayWhenThereIsNothingToChoose) {
    {
        VoiceChoiceGame t;
        t.g.speech.speechmode = speechmode::title;  // the title, which the screen reader reads
        t.keys({{vk::f12}, {vk::end}, {vk::up}, {vk::up}, {vk::right}});
        EXPECT_THAT(t.fake.lines("title: "),
                    ElementsAre(StartsWith("Options, 7 rows."), "Speech module: your screen reader speaks with its own voice.",
                                "Pitch: your screen reader speaks with its own voice.",
                                "Voice: your screen reader speaks with its own voice.",
                                // the same text again, told apart for the reader by a space
                                " Voice: your screen reader speaks with its own voice.",
                                "Voice: your screen reader speaks with its own voice."));
        EXPECT_TRUE(t.fake.voice->choices_made.empty());
    }
    {
        VoiceChoiceGame t;
        t.fake.voice->pitch_works = false;
        t.fake.voice->module_list.clear();
        EXPECT_THAT(t.keys({{vk::f12}, {vk::end}, {vk::right}, {vk::up}}),
                    ElementsAre(StartsWith("Options, 6 rows."), "Pitch is not available with this voice.",
                                "Pitch is not available with this voice.", "Voice: the system's default."));
        EXPECT_TRUE(t.fake.voice->choices_made.empty());
    }
    {
        OptionsGame t;
        EXPECT_THAT(t.key(vk::f12), StartsWith("Options, 4 rows."));
    }
}

// The rows shown stay put while the options are open, also when the voice behind them is given up
// meanwhile (start-up drops a voice that stops answering while it serves keys): they say there is
// nothing to choose.
TEST(Options, TheVoicesRowsOfAVoiceGoneMeanwhileSayThereIsNoChoice) {
    VoiceChoiceGame t;
    EXPECT_THAT(t.key(vk::f12), StartsWith("Options, 7 rows."));
    t.g.speech.sapivoice.reset();  // what it says now goes to the title
    t.keys({{vk::end}, {vk::up}, {vk::up}, {vk::right}});
    EXPECT_THAT(t.fake.lines("title: "),
                ElementsAre("Speech module: only speech-dispatcher has modules.",
                            "Pitch is not available with this voice.",
                            "Voice: the system's default; no other voice is offered here.",
                            // the same text again, told apart for the reader by a space
                            " Voice: the system's default; no other voice is offered here.",
                            "Voice: the system's default; no other voice is offered here."));
}

// Start-up hands the saved choice to the voice; a voice or module the engine no longer has gives way
// to the default with one line, and the file keeps the choice should it come back.
TEST(Options, ASavedVoiceIsAppliedAndOneNoLongerInstalledFallsBack) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::string> made;
        std::string said;  // empty: nothing
    };
    const Case cases[] = {
        {"a voice still there", "voicename=Beta\r\npitch=30\r\n", {"voice Beta", "pitch 30"}, ""},
        {"a voice gone", "voicename=Gamma\r\n", {"voice Gamma", "voice "},
         "The voice Gamma is not installed; the system's default speaks."},
        {"a module gone", "module=festival\r\nvoicename=Alpha\r\n", {"module festival", "voice Alpha", "module "},
         "The speech module festival is not installed; the default speaks."},
        {"nothing saved", "hints=off\r\n", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceChoiceGame t;
        t.folder.write("options.ini", c.file);
        loadoptions(t.g);
        t.fake.transcript.clear();
        t.fake.voice->choices_made.clear();
        applyvoicechoice(t.g);
        checkvoicechoice(t.g);
        EXPECT_EQ(t.fake.voice->choices_made, c.made);
        EXPECT_EQ(t.spoken(), c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
        EXPECT_EQ(t.file(), c.file);
    }
}

}  // namespace
}  // namespace gm::test
