// A key to its text handed over in the voice mode: the voice as it was (the game's thread sends the
// cancel and the text through the library, waiting for each of the daemon's replies) against the
// voice's own thread. With a real daemon also the moment the daemon has queued the new voice's text
// ("new_queued"), to set beside the old path's key, which returns at that same moment.
// The daemon is a real one when SPEECHD_ADDRESS names it (bench/voice_with_daemon.sh starts a private
// one), otherwise a fake one in this process that answers at once. With a real daemon, also the moment
// the new voice's text was written to the daemon's socket ("new_written"), caught at the voice's send().
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <libspeechd.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "game/whole.h"
#include "platform/fake/fake.h"
#include "platform/fake/fake_speechd.h"
#include "platform/speechd/speechd_voice.h"

namespace {
// When a write to a socket last ended a text's body: the voice's text has then left the process.
std::atomic<std::chrono::steady_clock::rep> text_written{0};
}  // namespace

// The voice writes through send(), which this definition stands in for; the library writes through
// write() and so is not counted.
extern "C" ssize_t send(int fd, const void* data, size_t size, int flags) {
    using Real = ssize_t (*)(int, const void*, size_t, int);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "send"));
    ssize_t n = real(fd, data, size, flags);
    if (n > 0 && std::string_view(static_cast<const char*>(data), static_cast<size_t>(n)).ends_with("\r\n.\r\n"))
        text_written = std::chrono::steady_clock::now().time_since_epoch().count();
    return n;
}

namespace gm {
namespace {

using Steady = std::chrono::steady_clock;

// The voice before it had a thread: the same requests, each waiting for its reply on the caller's thread.
class BlockingVoice : public Voice {
public:
    BlockingVoice() {
        char* reason = nullptr;
        c_ = spd_open2("grindlemoor", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &reason);
        std::free(reason);
    }
    ~BlockingVoice() override {
        if (c_) spd_close(c_);
    }
    BlockingVoice(const BlockingVoice&) = delete;
    BlockingVoice& operator=(const BlockingVoice&) = delete;
    bool connected() const { return c_ != nullptr; }
    bool set_rate(int rate) override { return c_ && spd_set_voice_rate(c_, rate * 10) == 0; }
    bool set_volume(int volume) override { return c_ && spd_set_volume(c_, volume * 2 - 100) == 0; }
    bool speak(const std::string& utf8, bool purge) override {
        if (purge) spd_cancel(c_);
        return spd_say(c_, SPD_TEXT, utf8.c_str()) >= 0;
    }

private:
    SPDConnection* c_ = nullptr;
};

struct Daemon {
    TempFolder dir;
    std::unique_ptr<FakeDaemon> fake;
    Daemon() {
        if (std::getenv("SPEECHD_ADDRESS")) return;
        const std::string sock = dir.path() + "/speechd.sock";
        fake = std::make_unique<FakeDaemon>(sock, [](int, const std::string&) { return Reply::answer; });
        ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + sock).c_str(), 1);
        ::setenv("SPEECHD_CMD", "/bin/false", 1);
    }
};

// The main menu in the voice mode: Up and Down speak its items and do nothing else.
struct Menu {
    TempFolder folder;
    FakePlatform fake{folder.path()};
    std::unique_ptr<Game> game = std::make_unique<Game>(fake);

    explicit Menu(std::unique_ptr<Voice> voice) {
        game->speech.speechmode = speechmode::voice;
        game->speech.sapivoice = std::move(voice);
        game->speech.sapivoice->set_rate(7);
        game->menu.currentmenu = menu::main;
    }
    // Microseconds from the key to its handler's return, which is when the text has been handed over.
    double key(int n) {
        auto start = Steady::now();
        form_keydown(*game, n % 2 ? vk::down : vk::up, 0);
        double us = std::chrono::duration<double, std::micro>(Steady::now() - start).count();
        fake.transcript.clear();
        return us;
    }
};

struct Figures {
    std::vector<double> us;
    double median() {
        std::sort(us.begin(), us.end());
        return us.empty() ? 0 : us[us.size() / 2];
    }
    double worst() const { return us.empty() ? 0 : *std::max_element(us.begin(), us.end()); }
    // Once sorted by median(): the figure 99 in 100 stay under.
    double p99() const { return us.empty() ? 0 : us[us.size() * 99 / 100]; }
};

double since(Steady::time_point t) { return std::chrono::duration<double, std::micro>(Steady::now() - t).count(); }

// Keys alternate between the two ways in one run; after each key of the threaded voice the run waits,
// untimed, until its text has reached the daemon, so neither way ever queues behind the other.
void BM_KeyToVoice(benchmark::State& state) {
    Daemon daemon;
    auto blocking = std::make_unique<BlockingVoice>();
    if (!blocking->connected()) return state.SkipWithError("no speech daemon could be reached");
    std::string error;
    auto threaded = make_speechd_voice({}, error);
    if (!threaded) return state.SkipWithError(error.c_str());
    std::string reason;
    while (threaded->state(reason) == Voice::State::busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (threaded->state(reason) != Voice::State::ready) return state.SkipWithError(reason.c_str());
    Voice& threaded_voice = *threaded;
    Menu before(std::move(blocking)), after(std::move(threaded));
    // With the fake daemon, the connections are numbered in the order they were opened.
    const std::string threaded_text_end = "1: .";

    Figures old_path, new_path, at_daemon, queued, written;
    int n = 0;
    for (auto _ : state) {
        old_path.us.push_back(before.key(n));
        if (daemon.fake) daemon.fake->forget();
        auto pressed = Steady::now();
        new_path.us.push_back(after.key(n));
        state.PauseTiming();
        if (daemon.fake) {
            if (auto arrived = daemon.fake->arrival(threaded_text_end))
                at_daemon.us.push_back(std::chrono::duration<double, std::micro>(*arrived - pressed).count());
        } else {
            // The daemon's reply to the text (it has queued it) ends the voice's work on this key; the
            // old path returns from the key only at that moment, so the two are alike.
            std::string why;
            while (threaded_voice.state(why) == Voice::State::busy) std::this_thread::yield();
            queued.us.push_back(since(pressed));
            const Steady::time_point at{Steady::duration(text_written.load())};
            if (at >= pressed) written.us.push_back(std::chrono::duration<double, std::micro>(at - pressed).count());
        }
        state.ResumeTiming();
        ++n;
    }
    state.counters["old_median_us"] = old_path.median();
    state.counters["old_worst_us"] = old_path.worst();
    state.counters["new_median_us"] = new_path.median();
    state.counters["new_worst_us"] = new_path.worst();
    if (!at_daemon.us.empty()) {
        state.counters["new_at_daemon_median_us"] = at_daemon.median();
        state.counters["new_at_daemon_worst_us"] = at_daemon.worst();
    }
    if (!queued.us.empty()) {
        state.counters["new_queued_median_us"] = queued.median();
        state.counters["new_queued_worst_us"] = queued.worst();
    }
    if (!written.us.empty()) {
        state.counters["new_written_median_us"] = written.median();
        state.counters["new_written_worst_us"] = written.worst();
        state.counters["new_written_p99_us"] = written.p99();
    }
    state.counters["x_faster"] = new_path.median() > 0 ? old_path.median() / new_path.median() : 0;
}
BENCHMARK(BM_KeyToVoice)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gm

BENCHMARK_MAIN();
