// The SDL2_mixer back end on SDL's silent audio driver: channel semantics, overlap, failing quietly.
#include "platform/mixer/mixer.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/fake/fake.h"
#include "tests/support/env.h"

namespace gm {
namespace {

const std::string kFixtures = std::string(GM_SOURCE_DIR) + "/tests/fixtures/audio/";

// A mono 16-bit PCM WAV file holding a quiet tone.
void write_wav(const std::string& path, double seconds, int rate = 8000) {
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t data = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4), u32(36 + data), out.write("WAVEfmt ", 8), u32(16);
    u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(data);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.3))));
}

void copy_file(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

// Channel ends as the audio thread reports them, to wait on.
class Ends {
public:
    void report(int channel) {
        std::lock_guard lock(m_);
        ends_.push_back(channel);
        cv_.notify_all();
    }
    // Waits until `channel` has ended `times` times; the limit only keeps a broken build from hanging.
    bool wait_for(int channel, int times = 1) {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return count(channel) >= times; });
    }
    std::vector<int> all() {
        std::lock_guard lock(m_);
        return ends_;
    }

private:
    int count(int channel) const { return static_cast<int>(std::count(ends_.begin(), ends_.end(), channel)); }
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<int> ends_;
};

class MixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::set_env("SDL_AUDIODRIVER", "dummy", false); }

    void SetUp() override {
        sounds = make_mixer_sounds();
        media = make_mixer_media([this](int channel) { ends.report(channel); });
        std::string error;
        if (sounds->devices().empty() || !sounds->open_device(1, error))
            GTEST_SKIP() << "SDL audio cannot open here: " << error;
        blip = kFixtures + "blip.mp3";
        beep = kFixtures + "beep.mp3";
        tune = kFixtures + "tune.mp3";
    }
    void TearDown() override {
        media.reset();
        sounds.reset();
    }
    bool ends_at_end(int channel) { return media->position(channel) == media->duration(channel); }

    TempFolder folder;
    Ends ends;
    std::unique_ptr<SoundBuffers> sounds;
    std::unique_ptr<MediaChannels> media;
    std::string blip, beep, tune;  // 0.13, 0.29 and 0.63 seconds
};

class ChannelSemantics : public MixerTest, public ::testing::WithParamInterface<int> {};

// Channel 0 streams music; the others hold decoded effects. Both must behave alike.
TEST_P(ChannelSemantics, PositionAndDurationFollowTheSoundThroughItsLife) {
    const int ch = GetParam();
    EXPECT_EQ(media->position(ch), std::nullopt) << "an empty channel cannot be asked";
    EXPECT_EQ(media->duration(ch), std::nullopt);
    EXPECT_FALSE(media->play(ch));
    EXPECT_FALSE(media->stop(ch));

    ASSERT_TRUE(media->open(ch, blip));
    ASSERT_TRUE(media->duration(ch));
    EXPECT_NEAR(*media->duration(ch), 0.13, 0.06);
    EXPECT_EQ(media->position(ch), 0.0);

    ASSERT_TRUE(media->play(ch));
    EXPECT_LT(*media->position(ch), *media->duration(ch));
    ASSERT_TRUE(ends.wait_for(ch));
    EXPECT_TRUE(ends_at_end(ch)) << "played to its end: no longer before it";

    EXPECT_TRUE(media->play(ch)) << "at its end a play is granted and stays silent";
    EXPECT_TRUE(ends_at_end(ch));

    ASSERT_TRUE(media->stop(ch));
    EXPECT_EQ(media->position(ch), 0.0) << "stopped and rewound counts as before the end";
    ASSERT_TRUE(media->play(ch));
    ASSERT_TRUE(ends.wait_for(ch, 2)) << "plays again from the start";
    EXPECT_TRUE(ends_at_end(ch));
}

TEST_P(ChannelSemantics, AFailedOpenLetsTheOldSoundGoOnOutOfTheChannelsReach) {
    const int ch = GetParam();
    std::string garbage = folder.path() + "/noise.mp3";
    folder.write("noise.mp3", "this is not a sound at all");
    ASSERT_TRUE(media->open(ch, blip));
    ASSERT_TRUE(media->play(ch));

    for (const std::string& bad : {folder.path() + "/missing.mp3", garbage}) {
        EXPECT_FALSE(media->open(ch, bad)) << bad;
        EXPECT_EQ(media->position(ch), std::nullopt) << bad;
        EXPECT_FALSE(media->play(ch)) << bad;
        EXPECT_FALSE(media->stop(ch)) << bad;
    }
    EXPECT_TRUE(ends.wait_for(ch)) << "the old sound was still sounding and ran to its end";

    ASSERT_TRUE(media->open(ch, beep));
    EXPECT_TRUE(media->play(ch));
    EXPECT_NEAR(media->duration(ch).value_or(0), 0.29, 0.06) << "the channel controls the new sound";
}

TEST_P(ChannelSemantics, StoredNamesAreFoundWithBackslashesAndInAnyCase) {
    const int ch = GetParam();
    folder.write("Sounds/placeholder", "");
    copy_file(beep, folder.path() + "/Sounds/Beep.mp3");
    EXPECT_TRUE(media->open(ch, folder.path() + "\\SOUNDS\\beep.MP3"));
}

#ifndef _WIN32
// Only a regular file is opened (a link to one counts): a pipe would hold the game for ever, a device
// never end. Should the opening wait on the pipe after all, a writer lets it go, and the test fails.
TEST_P(ChannelSemantics, OnlyARegularFileIsOpened) {
    const int ch = GetParam();
    const std::string pipe = folder.path() + "/pipe.mp3";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.path() + "/zeros.mp3");
    std::filesystem::create_symlink(blip, folder.path() + "/linked.mp3");
    std::atomic<bool> done{false}, waited{false};
    std::thread rescue([&] {
        for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done) return;
        int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) waited = true, ::close(fd);
    });
    EXPECT_FALSE(media->open(ch, pipe));
    EXPECT_FALSE(media->open(ch, folder.path() + "/zeros.mp3"));
    done = true;
    rescue.join();
    EXPECT_FALSE(waited) << "the pipe was opened to be read";
    EXPECT_TRUE(media->open(ch, folder.path() + "/linked.mp3"));
}
#endif

INSTANTIATE_TEST_SUITE_P(MusicAndEffect, ChannelSemantics, ::testing::Values(0, 1, 100));

TEST_F(MixerTest, StoppingAChannelIsNotReportedAsItsEnd) {
    ASSERT_TRUE(media->open(0, tune) && media->open(2, tune) && media->open(3, blip));
    ASSERT_TRUE(media->play(0) && media->play(2) && media->play(3));
    ASSERT_TRUE(media->stop(0) && media->stop(2));
    ASSERT_TRUE(ends.wait_for(3));
    EXPECT_EQ(ends.all(), std::vector<int>{3});
}

TEST_F(MixerTest, EffectsMusicAndWavSlotsAllSoundAtOnce) {
    std::string wav = folder.path() + "/loop.wav";
    write_wav(wav, 0.2);
    for (int slot = 0; slot <= 100; ++slot) {
        ASSERT_TRUE(sounds->load(slot, wav)) << slot;
        ASSERT_TRUE(sounds->play(slot, true)) << slot;
    }
    for (int ch = 0; ch <= 9; ++ch) ASSERT_TRUE(media->open(ch, ch == 0 ? beep : blip) && media->play(ch)) << ch;

    for (int slot = 0; slot <= 100; ++slot) EXPECT_EQ(sounds->status(slot), SoundBuffers::kLooping) << slot;
    for (int ch = 0; ch <= 9; ++ch) EXPECT_TRUE(ends.wait_for(ch)) << "channel " << ch << " was cut off";
    for (int slot = 0; slot <= 100; ++slot) EXPECT_EQ(sounds->status(slot), SoundBuffers::kLooping) << slot;
}

TEST_F(MixerTest, OneShotWavSlotsOverlapAndReportTheirEnd) {
    std::string longer = folder.path() + "/long.wav", shorter = folder.path() + "/short.wav";
    write_wav(longer, 3.0);
    write_wav(shorter, 0.1);
    ASSERT_TRUE(sounds->load(0, longer) && sounds->load(1, longer) && sounds->load(2, shorter));
    EXPECT_EQ(sounds->status(0), SoundBuffers::kStopped) << "loaded, not started";
    ASSERT_TRUE(sounds->play(0, false) && sounds->play(1, false) && sounds->play(2, false));
    EXPECT_EQ(sounds->status(0), SoundBuffers::kPlaying);
    EXPECT_EQ(sounds->status(1), SoundBuffers::kPlaying);

    // The short one ends while the long ones go on; wait on an MP3 end to let it run out.
    ASSERT_TRUE(media->open(5, beep) && media->play(5));
    ASSERT_TRUE(ends.wait_for(5));
    EXPECT_EQ(sounds->status(2), SoundBuffers::kStopped);
    EXPECT_EQ(sounds->status(0), SoundBuffers::kPlaying);
    EXPECT_EQ(ends.all(), std::vector<int>{5}) << "WAV slots are not MP3 channel ends";
}

TEST_F(MixerTest, AWavThatCannotBeLoadedKeepsTheSlotAsItWas) {
    std::string wav = folder.path() + "/a.wav";
    write_wav(wav, 0.1);
    folder.write("broken.wav", "RIFF but nothing else");
    EXPECT_EQ(sounds->status(4), SoundBuffers::kNoStatus) << "empty slot";
    EXPECT_FALSE(sounds->play(4, false));
    ASSERT_TRUE(sounds->load(4, wav));
    EXPECT_FALSE(sounds->load(4, folder.path() + "/missing.wav"));
    EXPECT_FALSE(sounds->load(4, folder.path() + "/broken.wav"));
    EXPECT_EQ(sounds->status(4), SoundBuffers::kStopped);
    EXPECT_TRUE(sounds->play(4, false));

    for (int slot : {-1, 101}) {
        EXPECT_FALSE(sounds->load(slot, wav));
        EXPECT_FALSE(sounds->play(slot, false));
        EXPECT_EQ(sounds->status(slot), SoundBuffers::kNoStatus);
    }
    for (int ch : {-1, 101}) {
        EXPECT_FALSE(media->open(ch, beep));
        EXPECT_EQ(media->position(ch), std::nullopt);
    }
}

TEST_F(MixerTest, OnlyTheListedDevicesOpen) {
    auto names = sounds->devices();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "Default output");
    std::string wav = folder.path() + "/a.wav";
    write_wav(wav, 0.1);
    // Asked while the output is open (from SetUp) and again once everything has let it go.
    for (bool output_open : {true, false}) {
        if (!output_open) media.reset(), sounds.reset();
        for (int number : {0, -3, static_cast<int>(names.size()) + 1}) {
            auto other = make_mixer_sounds();
            std::string error;
            EXPECT_FALSE(other->open_device(number, error)) << number << " open " << output_open;
            EXPECT_FALSE(error.empty()) << number;
            EXPECT_FALSE(other->load(0, wav)) << "no WAV sound without an opened device";
        }
    }
}

TEST_F(MixerTest, MediaOpensTheOutputItselfWhenTheGameNeverDid) {
    media.reset();
    sounds.reset();
    auto alone = make_mixer_media([this](int channel) { ends.report(channel); });
    ASSERT_TRUE(alone->open(1, blip));
    ASSERT_TRUE(alone->play(1));
    EXPECT_TRUE(ends.wait_for(1));
}

// A sound is decoded from its file once: later opens, on any channel or slot, no longer read the
// file, until the game asks for the files to be read again (it does when it loads its units).
TEST_F(MixerTest, SoundsAreDecodedOnceUntilTheFilesAreToBeReadAgain) {
    const std::string effect = folder.path() + "/effect.wav", cue = folder.path() + "/cue.wav";
    const std::string missing = folder.path() + "/later.wav";
    write_wav(effect, 0.25);
    write_wav(cue, 0.25);
    ASSERT_TRUE(media->open(1, effect));
    ASSERT_TRUE(sounds->load(0, cue));
    EXPECT_FALSE(media->open(3, missing));
    std::remove(effect.c_str());
    std::remove(cue.c_str());
    write_wav(missing, 0.5);

    struct Case {
        const char* what;
        std::function<bool()> opens;
    };
    const Case gone[] = {
        {"an effect on another channel", [&] { return media->open(2, effect); }},
        {"a cue in another slot", [&] { return sounds->load(1, cue); }},
        {"the same file as an effect and as a cue", [&] { return sounds->load(2, effect); }},
    };
    for (const auto& c : gone) EXPECT_TRUE(c.opens()) << c.what << ": kept although the file is gone";
    EXPECT_NEAR(*media->duration(2), 0.25, 0.02);
    EXPECT_TRUE(sounds->play(1, false));
    EXPECT_FALSE(media->open(4, missing)) << "a name that gave no sound is not looked for on every key";

    media->forget_decoded();
    EXPECT_FALSE(media->open(2, effect));
    EXPECT_FALSE(sounds->load(1, cue));
    ASSERT_TRUE(media->open(4, missing));
    EXPECT_NEAR(*media->duration(4), 0.5, 0.02);
    write_wav(missing, 1.0);  // changed on disk
    EXPECT_NEAR(*media->duration(4), 0.5, 0.02);
    media->forget_decoded();
    ASSERT_TRUE(media->open(4, missing));
    EXPECT_NEAR(*media->duration(4), 1.0, 0.02) << "read again after the forget";
    EXPECT_TRUE(media->play(1)) << "a channel keeps the sound it holds through a forget";
}

// A unit load reads the unit sounds again but keeps the interface cues: forgetting a folder drops
// only the names under it. A sound decoded ahead opens later without its file.
TEST_F(MixerTest, ForgettingAFolderKeepsTheSoundsOutsideIt) {
    std::filesystem::create_directories(folder.path() + "/Units/Moss");
    std::filesystem::create_directories(folder.path() + "/sounds");
    const std::string unit = folder.path() + "/Units/Moss/placed1.wav", cue = folder.path() + "/sounds/openreport.wav";
    const std::string ahead = folder.path() + "/sounds/beginturn.wav";
    for (const auto& f : {unit, cue, ahead}) write_wav(f, 0.25);
    ASSERT_TRUE(media->open(1, unit));
    ASSERT_TRUE(sounds->load(0, cue));
    media->decode_ahead(ahead);
    for (const auto& f : {unit, cue, ahead}) std::remove(f.c_str());

    media->forget_decoded(folder.path() + "/Units/");
    EXPECT_FALSE(media->open(2, unit)) << "a unit sound is read again";
    EXPECT_TRUE(sounds->load(1, cue)) << "an interface cue stays decoded";
    EXPECT_TRUE(media->open(3, ahead)) << "decoded ahead, before its file went";
    media->forget_decoded();
    EXPECT_FALSE(sounds->load(2, cue));
}

}  // namespace
}  // namespace gm
