// Costs of the real SDL2_mixer back end: the stall of starting an effect, opening music, and the
// gap when looping music restarts at its end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/mixer/mixer.h"

namespace gm {
namespace {

using Clock = std::chrono::steady_clock;
const std::string kFixtures = std::string(GM_SOURCE_DIR) + "/tests/fixtures/audio/";

// A long piece of music, made with the authoring tools when they are installed.
const std::string& long_music() {
    static const std::string path = [] {
        std::string p = "/tmp/gm_bench_music_180s.mp3";
        std::string make = "test -s " + p + " || (sox -n -r 44100 -c 2 -b 16 -t wav - synth 180 sine 220:660 vol 0.3 " +
                           "2>/dev/null | lame --quiet -b 128 - " + p + ") 2>/dev/null";
        return std::system(make.c_str()) == 0 ? p : std::string();
    }();
    return path;
}

// The time from a key press that asks for an effect to the effect sounding: quicksound's open and
// play on the next effect channel, while the other effect channels are still sounding. Effect 0 is
// the size of the content pack's unit sounds (0.29 s, 22 kHz mono); 1 is 0.5 s of 44.1 kHz stereo.
// After its first use the sound comes decoded from the cache; the old path, decoding the file on
// every open, is measured in the same run ("decode_us", and the ratio "x_decode").
void BM_QuicksoundStall(benchmark::State& state) {
    auto media = make_mixer_media(nullptr);
    const std::string effect = kFixtures + (state.range(0) ? "effect.mp3" : "beep.mp3");
    int ch = 0;
    double cached = 0, decoding = 0;
    media->open(1, effect);  // the first use
    for (auto _ : state) {
        ch = ch % 9 + 1;
        auto start = Clock::now();
        if (!media->open(ch, effect) || !media->play(ch)) state.SkipWithError("no sound output");
        cached += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        ch = ch % 9 + 1;
        media->forget_decoded();
        auto before = Clock::now();
        media->open(ch, effect);
        media->play(ch);
        decoding += std::chrono::duration<double>(Clock::now() - before).count();
        state.ResumeTiming();
    }
    state.counters["decode_us"] = decoding * 1e6 / static_cast<double>(state.iterations());
    state.counters["x_decode"] = cached / decoding;
}
BENCHMARK(BM_QuicksoundStall)->Iterations(300)->Arg(0)->Arg(1)->ArgNames({"effect"})->Unit(benchmark::kMicrosecond);

// Opening three minutes of music on channel 0 (streamed) against decoding it whole as an effect channel does.
void BM_OpenLongMusic(benchmark::State& state) {
    if (long_music().empty()) {
        state.SkipWithError("sox and lame are needed to make the music");
        return;
    }
    auto media = make_mixer_media(nullptr);
    const int ch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!media->open(ch, long_music())) state.SkipWithError("no sound output");
    }
}
BENCHMARK(BM_OpenLongMusic)->Arg(0)->Arg(1)->ArgNames({"channel"})->Unit(benchmark::kMillisecond);

// From the audio thread's report that channel 0 ended to the music playing again, through the same
// steps as the game's loop (ask, stop, play) on the main thread. The output buffer adds up to one
// mixer chunk (23 ms) on top, which the disk-driver recording shows.
void BM_MusicRestartGap(benchmark::State& state) {
    std::mutex m;
    std::condition_variable cv;
    bool ended = false;
    Clock::time_point ended_at;
    auto media = make_mixer_media([&](int channel) {
        if (channel != 0) return;
        std::lock_guard lock(m);
        ended = true;
        ended_at = Clock::now();
        cv.notify_one();
    });
    if (!media->open(0, kFixtures + "blip.mp3") || !media->play(0)) {
        state.SkipWithError("no sound output");
        return;
    }
    for (auto _ : state) {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return ended; })) {
            state.SkipWithError("the music never ended");
            break;
        }
        ended = false;
        lock.unlock();
        if (*media->position(0) >= *media->duration(0)) {
            media->stop(0);
            media->play(0);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - ended_at).count());
    }
}
BENCHMARK(BM_MusicRestartGap)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

struct Gaps {
    int count = 0;
    double longest_ms = 0, mean_ms = 0;
};

// Silent runs between loud stretches of a recording the disk driver made (stereo 16-bit 44.1 kHz).
// A tone crosses zero every few frames, so only runs longer than a half wave count as gaps.
std::optional<Gaps> recorded_gaps(const char* file) {
    FILE* f = std::fopen(file, "rb");
    if (!f) return std::nullopt;
    std::vector<int16_t> pcm;
    int16_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 2, 4096, f)) > 0) pcm.insert(pcm.end(), buf, buf + n);
    std::fclose(f);
    const size_t frames = pcm.size() / 2;
    bool heard = false;
    size_t run = 0, total = 0, longest = 0;
    Gaps g;
    for (size_t i = 0; i < frames; ++i) {
        bool loud = std::abs(pcm[2 * i]) > 200 || std::abs(pcm[2 * i + 1]) > 200;
        if (!loud) {
            run += heard;
            continue;
        }
        if (heard && run > 60) {
            ++g.count;
            total += run;
            longest = std::max(longest, run);
        }
        heard = true;
        run = 0;
    }
    g.longest_ms = longest * 1000.0 / 44100;
    g.mean_ms = g.count ? total * 1000.0 / 44100 / g.count : 0;
    return g;
}

const char* disk_recording(benchmark::State& state) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const char* file = std::getenv("SDL_DISKAUDIOFILE");
    if (driver && std::string(driver) == "disk" && file) return file;
    state.SkipWithError("run with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=<file>");
    return nullptr;
}

void report(benchmark::State& state, const char* file) {
    auto gaps = recorded_gaps(file);
    if (!gaps) return state.SkipWithError("no recording");
    state.counters["gaps"] = gaps->count;
    state.counters["longest_gap_ms"] = gaps->longest_ms;
    state.counters["mean_gap_ms"] = gaps->mean_ms;
}

// Under SDL_AUDIODRIVER=disk: loops a steady tone four times as the game's loop does and measures,
// in the recorded output, the silence between the end of one playing and the start of the next.
void BM_RecordedRestartGap(benchmark::State& state) {
    const char* file = disk_recording(state);
    if (!file) return;
    for (auto _ : state) {
        std::mutex m;
        std::condition_variable cv;
        int ends = 0;
        {
            auto media = make_mixer_media([&](int channel) {
                if (channel != 0) return;
                std::lock_guard lock(m);
                ++ends;
                cv.notify_one();
            });
            media->open(0, kFixtures + "loop.mp3");
            media->play(0);
            for (int seen = 1; seen <= 4; ++seen) {
                std::unique_lock lock(m);
                if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return ends >= seen; })) break;
                lock.unlock();
                media->stop(0);
                if (seen < 4) media->play(0);
            }
        }  // closing the output flushes the recording
        report(state, file);
    }
}
BENCHMARK(BM_RecordedRestartGap)->Iterations(1)->Unit(benchmark::kMillisecond);

// Under SDL_AUDIODRIVER=disk: a steady tone plays while effects are opened on channels 1..9 as
// fast as the main thread can; any gap in the recorded tone would be a stall a listener hears.
void BM_RecordedToneWhileEffectsLoad(benchmark::State& state) {
    const char* file = disk_recording(state);
    if (!file) return;
    for (auto _ : state) {
        int loads = 0;
        {
            auto media = make_mixer_media(nullptr);
            media->open(0, kFixtures + "loop.mp3");
            media->play(0);
            const std::string effect = kFixtures + "effect.mp3";
            while (media->position(0) < media->duration(0)) media->open(++loads % 9 + 1, effect);
        }
        state.counters["effects_loaded"] = loads;
        report(state, file);
    }
}
BENCHMARK(BM_RecordedToneWhileEffectsLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gm

BENCHMARK_MAIN();
