// The MP3 channel operations, quicksound's rotation and the mission-music loop, on the fake platform.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/cues.h"
#include "tests/support/fixture.h"

namespace gm {
namespace {

struct Mp3Fixture : test::GameFixture {
    // A full path to a file that exists in the program folder.
    std::string sound(const std::string& name) {
        folder.write("sounds/" + name, "x");
        return folder.path() + "\\sounds\\" + name;
    }
    FakeMedia::Channel& channel(int c) { return fake.mp3.channels[c]; }
    int opens() const {
        int n = 0;
        for (auto& line : fake.transcript) n += line.rfind("mp3 open ", 0) == 0;
        return n;
    }
};

TEST(Mp3Test, TheTenthEffectCutsOffTheFirstOnChannelOne) {
    Mp3Fixture f;
    std::vector<std::string> files;
    for (int i = 1; i <= 10; ++i) files.push_back(f.sound("effect" + std::to_string(i) + ".mp3"));
    for (auto& file : files) quicksound(f.g, file);

    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) {
        int ch = i % 9 + 1;
        expected.push_back("mp3 open " + std::to_string(ch) + ": " + files[i]);
        expected.push_back("mp3 play " + std::to_string(ch) + ": " + files[i]);
    }
    EXPECT_EQ(f.fake.transcript, expected);
    EXPECT_EQ(f.channel(1).path, files[9]);
    for (int ch = 2; ch <= 9; ++ch) EXPECT_EQ(f.channel(ch).path, files[ch - 1]) << "channel " << ch;
    EXPECT_EQ(f.g.audio.soundchannel, 1);
}

TEST(Mp3Test, OnlyNamesEndingInMp3InAnyCaseAreOpened) {
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"a.mp3", true},  {"a.MP3", true}, {"a.Mp3", true},   {"a.mP3", true},   {"a.mp3.wav", false},
        {"a.wav", false}, {"amp3", false}, {"a.xmp3", false}, {"a.mp3 ", false}, {"mp3", false},
    };
    for (const auto& c : cases) {
        Mp3Fixture f;
        std::string file = f.sound(c.name);
        EXPECT_EQ(mp3load(f.g, 1, file), c.accepted) << c.name;
        EXPECT_EQ(f.opens(), c.accepted ? 1 : 0) << c.name;
    }
}

TEST(Mp3Test, AWavGivenToQuicksoundLeavesTheOlderSoundWhereItWas) {
    Mp3Fixture f;
    std::string old = f.sound("old.mp3");
    quicksound(f.g, old);
    f.fake.mp3.finish(1);
    f.g.audio.soundchannel = 9;  // the next effect comes round to channel 1 again
    f.fake.transcript.clear();

    quicksound(f.g, f.sound("cue.wav"));

    EXPECT_EQ(f.opens(), 0);
    EXPECT_EQ(f.channel(1).path, old);
    EXPECT_EQ(f.channel(1).pos, f.channel(1).dur) << "resumed at its end, not restarted";
    EXPECT_FALSE(f.channel(1).playing);
    EXPECT_EQ(mp3playing(f.g, 1), 0);
}

// A report line without a sound of its own, or with a WAV, comes to a channel that still holds an
// older effect: the player hears nothing new, whether that effect still sounds or has ended.
TEST(Mp3Test, AnEffectThatLoadsNothingBringsBackNoOlderSound) {
    struct Case {
        const char* name;
        bool ended;  // the older effect played to its end
        std::string sound;
    } cases[] = {
        {"no sound, older one sounding", false, ""},
        {"no sound, older one ended", true, ""},
        {"a WAV, older one sounding", false, "cue.wav"},
        {"a missing file, older one ended", true, "missing.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mp3Fixture f;
        quicksound(f.g, f.sound("old.mp3"));
        if (c.ended) f.fake.mp3.finish(1);
        f.g.audio.soundchannel = 9;  // the next effect comes round to channel 1 again
        if (c.sound == "cue.wav") f.sound(c.sound);
        const std::string file = c.sound.empty() ? "" : f.folder.path() + "\\sounds\\" + c.sound;
        f.fake.transcript.clear();

        quicksound(f.g, file);

        EXPECT_TRUE(f.fake.lines("mp3 play ").empty()) << f.fake.lines("mp3 play ").front();
        EXPECT_EQ(f.fake.mp3.played.size(), 1u);
    }
}

TEST(Mp3Test, ChannelNumbersAreRoundedToWholeNumbersWithinZeroToOneHundred) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double given;
        int channel;  // -1: refused
    } cases[] = {
        {0, 0},      {0.4, 0},   {-0.4, 0}, {2.5, 2},    {3.5, 4},  {7.6, 8},  {100, 100}, {100.4, 100},
        {100.6, -1}, {-0.6, -1}, {101, -1}, {1e300, -1}, {nan, -1}, {inf, -1}, {-inf, -1},
    };
    for (const auto& c : cases) {
        Mp3Fixture f;
        std::string file = f.sound("a.mp3");
        bool opened = mp3load(f.g, c.given, file);
        EXPECT_EQ(opened, c.channel >= 0) << c.given;
        if (c.channel < 0) {
            EXPECT_TRUE(f.fake.transcript.empty()) << c.given;
            EXPECT_FALSE(mp3play(f.g, c.given)) << c.given;
            EXPECT_FALSE(mp3stop(f.g, c.given)) << c.given;
            EXPECT_EQ(mp3playing(f.g, c.given), std::nullopt) << c.given;
            continue;
        }
        EXPECT_EQ(f.fake.transcript, std::vector<std::string>{"mp3 open " + std::to_string(c.channel) + ": " + file});
        EXPECT_TRUE(mp3play(f.g, c.given)) << c.given;
        EXPECT_TRUE(f.channel(c.channel).playing) << c.given;
    }
}

TEST(Mp3Test, PlayingIsOneBeforeTheEndZeroAtItAndEmptyWhenNothingCanBeAsked) {
    Mp3Fixture f;
    EXPECT_EQ(mp3playing(f.g, 3), std::nullopt) << "never opened";
    ASSERT_TRUE(mp3load(f.g, 3, f.sound("a.mp3")));
    EXPECT_EQ(mp3playing(f.g, 3), 1) << "opened, not started";
    ASSERT_TRUE(mp3play(f.g, 3));
    EXPECT_EQ(mp3playing(f.g, 3), 1);
    f.fake.mp3.finish(3);
    EXPECT_EQ(mp3playing(f.g, 3), 0) << "played to its end";
    ASSERT_TRUE(mp3stop(f.g, 3));
    EXPECT_EQ(mp3playing(f.g, 3), 1) << "a rewound channel counts as playing";

    EXPECT_FALSE(mp3load(f.g, 3, f.folder.path() + "\\sounds\\missing.mp3"));
    EXPECT_EQ(mp3playing(f.g, 3), std::nullopt) << "a failed open leaves nothing to ask";
    EXPECT_FALSE(mp3play(f.g, 3)) << "and nothing to play";
}

struct MusicLoop : Mp3Fixture {
    std::string music;
    explicit MusicLoop(int missionmusic) {
        g.missions.missioncount = 1;
        g.missions.selectedmission = 1;
        g.missions.missions[1].missionmusic = missionmusic;
        music = sound("music.mp3");
        mp3load(g, 0, music);
        mp3play(g, 0);
        fake.transcript.clear();
    }
};

TEST(Mp3Test, TheMusicLoopRestartsTheMissionMusicAtItsEnd) {
    MusicLoop f(1);
    timer1(f.g);
    EXPECT_TRUE(f.fake.transcript.empty()) << "still playing";

    f.fake.mp3.finish(0);
    timer1(f.g);
    EXPECT_EQ(f.fake.transcript, (std::vector<std::string>{"mp3 stop 0", "mp3 play 0: " + f.music}));
    EXPECT_TRUE(f.channel(0).playing);
    EXPECT_EQ(f.channel(0).pos, 0);
}

TEST(Mp3Test, TheMusicLoopLeavesAChannelTheMissionListStopped) {
    MusicLoop f(1);
    mp3stop(f.g, 0);
    f.fake.transcript.clear();
    timer1(f.g);
    timer1(f.g);
    EXPECT_TRUE(f.fake.transcript.empty());
    EXPECT_FALSE(f.channel(0).playing);
}

TEST(Mp3Test, TheMusicLoopNeverTouchesChannelZeroForAMissionWithoutMusic) {
    MusicLoop f(0);
    f.fake.mp3.finish(0);  // an earlier preview that has run out
    timer1(f.g);
    EXPECT_TRUE(f.fake.transcript.empty());

    f.g.missions.selectedmission = -1;  // and a selection outside the list is no reason to fail
    timer1(f.g);
    f.g.missions.selectedmission = 1'000'000;
    timer1(f.g);
    EXPECT_TRUE(f.fake.transcript.empty());
}

TEST(Mp3Test, TheMusicLoopOnAFailedMusicFileTriesQuietly) {
    MusicLoop f(1);
    EXPECT_FALSE(mp3load(f.g, 0, f.folder.path() + "\\Missions\\gone\\music.mp3"));
    f.fake.transcript.clear();
    timer1(f.g);
    EXPECT_TRUE(f.fake.lines("mp3 play").empty());
}

TEST(Mp3Test, CueNamesTravelToThePlatformAsStored) {
    Mp3Fixture f;
    f.folder.write("sounds/beginturn.mp3", "x");
    std::string file = f.folder.path() + cue::beginturn;
    quicksound(f.g, file);
    EXPECT_EQ(f.fake.mp3.played, std::vector<std::string>{file});
}

}  // namespace
}  // namespace gm
