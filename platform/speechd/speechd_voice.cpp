// A speech-dispatcher connection standing in for the system voice.
#include "platform/speechd/speechd_voice.h"

#include <libspeechd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>

namespace gm {

namespace {

// The voice's own scales: rate -10..10 and volume 0..100. The daemon's are -100..100 for both.
constexpr int kMinRate = -10, kMaxRate = 10;
constexpr int kMinVolume = 0, kMaxVolume = 100;

int daemon_rate(int rate) { return rate * 10; }
int daemon_volume(int volume) { return volume * 2 - 100; }

// The library's reason, which may end in an empty "stating this as a reason: ", read as a sentence.
std::string unreachable(std::string reason) {
    while (!reason.empty() && (std::isspace(static_cast<unsigned char>(reason.back())) || reason.back() == ':'))
        reason.pop_back();
    std::string text = "The speech daemon (speech-dispatcher) could not be reached";
    if (!reason.empty()) text += ": " + reason;
    if (text.back() != '.') text += '.';
    return text;
}

SPDConnection* open_connection(std::string& error) {
    // The library dereferences the error pointer when the daemon cannot be reached: it must be real.
    char* reason = nullptr;
    SPDConnection* c = spd_open2("grindlemoor", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &reason);
    if (!c) error = unreachable(reason ? reason : "");
    std::free(reason);
    return c;
}

// One connection to the daemon. When the daemon goes away (it crashed, or was restarted), the next
// message opens a new connection with the rate and volume the voice had, so speech comes back by
// itself; while no daemon answers, a new attempt is made only every few seconds, as each one may
// try to start the daemon and so take a while.
class SpeechdVoice : public Voice {
public:
    explicit SpeechdVoice(SPDConnection* c) : c_(c) {}
    ~SpeechdVoice() override {
        if (c_) spd_close(c_);
    }
    SpeechdVoice(const SpeechdVoice&) = delete;
    SpeechdVoice& operator=(const SpeechdVoice&) = delete;

    bool set_rate(int rate) override {
        if (rate < kMinRate || rate > kMaxRate) return false;
        rate_ = rate;
        return c_ && spd_set_voice_rate(c_, daemon_rate(rate)) == 0;
    }

    bool set_volume(int volume) override {
        if (volume < kMinVolume || volume > kMaxVolume) return false;
        volume_ = volume;
        return c_ && spd_set_volume(c_, daemon_volume(volume)) == 0;
    }

    bool speak(const std::string& utf8, bool purge) override {
        if (c_ && say(utf8, purge)) return true;
        return reconnect() && say(utf8, purge);
    }

private:
    // Plain text priority: it cuts off our own earlier text, yet leaves a screen reader's speech alone.
    bool say(const std::string& utf8, bool purge) {
        if (purge) spd_cancel(c_);
        return spd_say(c_, SPD_TEXT, utf8.c_str()) >= 0;
    }

    bool reconnect() {
        auto now = std::chrono::steady_clock::now();
        if (now < next_attempt_) return false;
        if (c_) spd_close(c_);
        std::string error;
        c_ = open_connection(error);
        if (!c_) {
            next_attempt_ = now + kRetryAfter;
            return false;
        }
        if (rate_) spd_set_voice_rate(c_, daemon_rate(*rate_));
        if (volume_) spd_set_volume(c_, daemon_volume(*volume_));
        return true;
    }

    static constexpr std::chrono::seconds kRetryAfter{5};
    SPDConnection* c_;
    std::optional<int> rate_, volume_;
    std::chrono::steady_clock::time_point next_attempt_{};
};

}  // namespace

std::unique_ptr<Voice> make_speechd_voice(std::string& error) {
    // A daemon that goes away mid-sentence must cost us the sentence, not the process: writing to
    // its closed socket would otherwise end the game with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    SPDConnection* c = open_connection(error);
    if (!c) return nullptr;
    return std::make_unique<SpeechdVoice>(c);
}

}  // namespace gm
