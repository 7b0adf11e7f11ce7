// The WAV player's slot choice, its status reading and the device start-up, on the fake platform.
#include <gtest/gtest.h>

#include "audio/cues.h"
#include "tests/support/fixture.h"

namespace gm {
namespace {

struct WavFixture : test::GameFixture {
    WavFixture() { wavinit(g, 1); }
    std::string sound(const std::string& name) {
        folder.write("sounds/" + name, "x");
        return folder.path() + "\\sounds\\" + name;
    }
    FakeSounds::Slot& slot(int s) { return fake.wav.slots[s]; }
    std::vector<std::string> played() const { return fake.lines("wav: "); }
};

TEST(WavTest, TheSameFileStillPlayingTakesAnotherSlot) {
    WavFixture f;
    std::string open = f.sound("openstore.wav");
    playwav(f.g, open);
    playwav(f.g, open);
    EXPECT_EQ(f.played(), (std::vector<std::string>{open, open}));
    EXPECT_EQ(f.slot(0).status, SoundBuffers::kPlaying);
    EXPECT_EQ(f.slot(1).status, SoundBuffers::kPlaying);
    EXPECT_EQ(f.g.audio.wavfile[0], open);
    EXPECT_EQ(f.g.audio.wavfile[1], open);
}

TEST(WavTest, AFinishedSlotOfTheSameFileIsPreferredToTheFirstFreeOne) {
    WavFixture f;
    std::string a = f.sound("a.wav"), b = f.sound("b.wav");
    playwav(f.g, a);
    playwav(f.g, b);
    f.fake.wav.finish_all();

    playwav(f.g, b);
    EXPECT_EQ(f.slot(1).status, SoundBuffers::kPlaying) << "b's own slot again";
    EXPECT_EQ(f.slot(0).status, SoundBuffers::kStopped);

    playwav(f.g, f.sound("c.wav"));
    EXPECT_EQ(f.slot(0).status, SoundBuffers::kPlaying) << "a new file takes the first stopped slot";
    EXPECT_EQ(f.g.audio.wavfile[0], f.folder.path() + "\\sounds\\c.wav");
}

TEST(WavTest, WhenAllSlotsArePlayingNothingIsHeard) {
    WavFixture f;
    std::string a = f.sound("a.wav");
    for (int i = 0; i < kWavSlots; ++i) playwav(f.g, a);
    for (int s = 0; s < kWavSlots; ++s) ASSERT_EQ(wavplaying(f.g, s), 1) << s;
    f.fake.transcript.clear();

    playwav(f.g, f.sound("b.wav"));
    playwav(f.g, a);
    EXPECT_TRUE(f.played().empty());
    for (int s = 0; s < kWavSlots; ++s) EXPECT_EQ(f.g.audio.wavfile[s], a) << s;
}

TEST(WavTest, AFileThatCannotBeLoadedPlaysNothing) {
    WavFixture f;
    std::string a = f.sound("a.wav");
    playwav(f.g, a);
    f.fake.wav.finish_all();
    f.fake.transcript.clear();

    playwav(f.g, f.folder.path() + "\\sounds\\missing.wav");
    EXPECT_TRUE(f.played().empty()) << "not the slot's older sound either";
    EXPECT_EQ(f.g.audio.wavfile[0], a);
    EXPECT_EQ(f.slot(0).path, a);
}

TEST(WavTest, StoredNamesReachThePlatformUnchanged) {
    WavFixture f;
    f.folder.write("sounds/SAPI.wav", "x");
    f.folder.write("sounds/openstore.wav", "x");
    for (const char* name : {cue::sapi, cue::openstore}) playwav(f.g, f.folder.path() + name);
    EXPECT_EQ(f.played(), (std::vector<std::string>{f.folder.path() + "/sounds/SAPI.wav",
                                                    f.folder.path() + "\\sounds\\openstore.wav"}));
}

TEST(WavTest, PlayingMeansStatusOneOrFourExactly) {
    struct Case {
        int status, playing;
    } cases[] = {
        {SoundBuffers::kStopped, 0}, {SoundBuffers::kPlaying, 1}, {SoundBuffers::kLooping, 1}, {5, 0}, {2, 0}, {3, 0},
        {SoundBuffers::kNoStatus, 0}};
    for (const auto& c : cases) {
        WavFixture f;
        f.slot(7) = FakeSounds::Slot{true, "x", c.status};
        EXPECT_EQ(wavplaying(f.g, 7), c.playing) << "status " << c.status;
    }
    WavFixture f;
    EXPECT_EQ(wavplaying(f.g, 3), 0) << "empty slot";
    for (int slot : {-1, 101, 1000}) EXPECT_EQ(wavplaying(f.g, slot), 0) << slot;
}

TEST(WavTest, PlayModesAndSlotsOutsideTheTableAreQuiet) {
    WavFixture f;
    std::string a = f.sound("a.wav");
    wavload(f.g, 5, a);
    wavplay(f.g, 5, 2);
    wavplay(f.g, 5, -1);
    EXPECT_TRUE(f.played().empty());
    wavplay(f.g, 5, 1);
    EXPECT_EQ(f.slot(5).status, SoundBuffers::kLooping);

    for (int slot : {-1, 101}) {
        wavload(f.g, slot, a);
        wavplay(f.g, slot, 0);
    }
    EXPECT_EQ(f.played().size(), 1u);
}

// The output's reason comes back for start-up's boxes (tests/shell/startup_test.cpp); audio says nothing.
TEST(WavTest, AFailedDeviceGivesItsReasonBack) {
    test::GameFixture f;
    f.give_voice();
    f.fake.wav.device_names.clear();
    EXPECT_EQ(wavinit(f.g, 0), std::optional<std::string>("No sound output device could be opened."));
    EXPECT_TRUE(f.spoken().empty());
    EXPECT_FALSE(f.g.audio.dsound);
    f.fake.wav.device_names = {"one"};
    EXPECT_EQ(wavinit(f.g, 1), std::nullopt);
    EXPECT_TRUE(f.g.audio.dsound);
}

TEST(WavTest, WithoutADeviceEveryWavIsSilent) {
    for (int device : {0, 2}) {
        test::GameFixture f;
        f.give_voice();
        wavinit(f.g, device);
        EXPECT_FALSE(f.g.audio.dsound) << device;
        f.folder.write("sounds/a.wav", "x");
        playwav(f.g, f.folder.path() + "\\sounds\\a.wav");
        EXPECT_TRUE(f.fake.lines("wav: ").empty()) << device;
    }
}

}  // namespace
}  // namespace gm
