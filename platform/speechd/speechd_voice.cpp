// A speech-dispatcher connection standing in for the system voice, driven from a thread of its own.
#include "platform/speechd/speechd_voice.h"

#include <libspeechd.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/voice_watch.h"

namespace gm {

namespace {

using Steady = std::chrono::steady_clock;

// The voice's own scales: rate -10..10 and volume 0..100. The daemon's are -100..100 for both.
constexpr int kMinRate = -10, kMaxRate = 10;
constexpr int kMinVolume = 0, kMaxVolume = 100;
// Starting a daemon on demand takes about a third of a second here; a daemon that has not greeted us,
// or answered one request, after ten times that is not going to.
constexpr std::chrono::milliseconds kAnswerWithin{3000};
// After a failed attempt to reach the daemon the next one waits this long: each may try to start it.
constexpr std::chrono::seconds kRetryAfter{5};
// How long the game, when it ends, lets the voice's thread finish; a thread still inside the library
// then is left behind, as it holds nothing the process needs for ending.
constexpr std::chrono::milliseconds kLetGo{20};
// Every message purges the one before, so only a voice used without purging can pile requests up.
constexpr std::size_t kMaxWaiting = 64;
// A module with many voices takes seconds to list them the first time (espeak-ng about three here):
// the lists come on a connection and a thread of their own, so that no text waits for them.
constexpr std::chrono::milliseconds kListWithin{10000};

int daemon_rate(int rate) { return rate * 10; }
int daemon_volume(int volume) { return volume * 2 - 100; }
int daemon_pitch(int pitch) { return pitch * 2 - 100; }

// The daemon's lists are outside input: a name is spoken and kept in options.ini, so one that is far
// too long, or holds a control character, is no name of ours; and a list beyond these is cut off.
constexpr std::size_t kMaxName = 200, kMaxVoices = 2000, kMaxModules = 64;

bool usable_name(const char* name) {
    if (!name || !*name) return false;
    std::string_view n(name);
    return n.size() <= kMaxName &&
           std::ranges::none_of(n, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::vector<std::string> list_modules(SPDConnection* c) {
    std::vector<std::string> out;
    char** modules = spd_list_modules(c);
    if (!modules) return out;
    for (char** m = modules; *m && out.size() < kMaxModules; ++m)
        if (usable_name(*m)) out.emplace_back(*m);
    free_spd_modules(modules);
    return out;
}

std::vector<Voice::Choice> list_voices(SPDConnection* c) {
    std::vector<Voice::Choice> out;
    SPDVoice** voices = spd_list_synthesis_voices(c);
    if (!voices) return out;
    for (SPDVoice** v = voices; *v && out.size() < kMaxVoices; ++v)
        if (usable_name((*v)->name))
            out.push_back({(*v)->name, usable_name((*v)->language) ? (*v)->language : ""});
    free_spd_voices(voices);
    return out;
}

// The library's reason, which may end in an empty "stating this as a reason: ", read as a sentence.
std::string unreachable(std::string reason) {
    while (!reason.empty() && (std::isspace(static_cast<unsigned char>(reason.back())) || reason.back() == ':'))
        reason.pop_back();
    std::string text = "The speech daemon (speech-dispatcher) could not be reached";
    if (!reason.empty()) text += ": " + reason;
    if (text.back() != '.') text += '.';
    return text;
}

std::string silent(std::chrono::milliseconds bound) {
    auto ms = bound.count();
    std::string within = ms % 1000 == 0 ? std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds")
                                        : std::to_string(ms) + " milliseconds";
    return "The speech daemon (speech-dispatcher) did not answer within " + within + ".";
}

std::string hung_up() { return "The speech daemon (speech-dispatcher) closed the connection."; }

// Opening waits for the daemon's greeting, and may first start the daemon: it can take for ever.
SPDConnection* open_connection(std::string& error) {
    // The library dereferences the error pointer when the daemon cannot be reached: it must be real.
    char* reason = nullptr;
    SPDConnection* c = spd_open2("grindlemoor", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &reason);
    if (!c) error = unreachable(reason ? reason : "");
    std::free(reason);
    return c;
}

// The library waits on the daemon's replies without any limit. Bounding every read and write of the
// connection's socket makes a silent daemon a failed request, after which the library drops the
// connection itself (and the socket with it). The socket is not named in the library's interface,
// only in its connection record.
void bound_replies(SPDConnection* c, std::chrono::milliseconds bound) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(bound.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>(bound.count() % 1000 * 1000);
    setsockopt(c->socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(c->socket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A text as the body of SPEAK: lines end in CR LF, a line's leading dot is doubled (a lone dot ends
// the body), and the closing dot follows. Like the library, the text ends at a NUL.
std::string ssip_data(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    bool linestart = true;
    for (char ch : std::string_view(text.c_str())) {
        if (ch == '\r') continue;
        if (ch == '\n') {
            out += "\r\n";
            linestart = true;
            continue;
        }
        if (linestart && ch == '.') out += '.';
        out += ch;
        linestart = false;
    }
    out += "\r\n.\r\n";
    return out;
}

struct Request {
    enum Kind { rate, volume, say, cancel, pitch, module, voice } kind = say;
    int value = 0;
    std::string text;
    bool purge = false;
    Steady::time_point handed{};  // when the game handed it over
    size_t written = 0;           // of a text's request, the bytes the game's thread wrote itself
};

// A text's whole request: the cancel when it purges, our priority, SPEAK and the text.
std::string ssip_say(const Request& r) {
    std::string bytes = r.purge ? "CANCEL SELF\r\n" : "";
    bytes += "SET SELF PRIORITY TEXT\r\nspeak\r\n";
    bytes += ssip_data(r.text);
    return bytes;
}

// What the game's thread and the voice's thread share. The voice's thread may outlive the voice (it
// can be stuck in the library when the game ends), so it holds a share of its own.
struct Line {
    std::mutex m;
    std::condition_variable work;  // the voice's thread's wake-up: a request was handed over, or stop
    std::condition_variable cv;    // the watch's wake-up, and the end of the voice's thread
    std::deque<Request> waiting;
    // When the request being carried out was handed over; empty while the thread waits for work.
    std::optional<Steady::time_point> working;
    bool stop = false;     // the voice is gone: its thread ends at its next chance
    bool ended = false;    // the voice's thread has finished
    bool opened = false;   // the daemon has greeted the voice once
    bool gave_up = false;  // the first connection could not be made, or took too long: there is no voice
    std::string reason;    // why it gave up
    std::string trouble;   // why the last text did not reach the daemon; empty when it did
    // The last attempt to reach the daemon again failed, for `unreached`: until the next one succeeds,
    // every text fails at once, and the voice says so from the moment a text is handed over.
    bool unreachable = false;
    std::string unreached;
    // The socket of a connection in step while the voice's thread waits for work, with nothing handed
    // over since: the game's thread may then write a text to it itself. -1 at any other time.
    int idle_socket = -1;
    Steady::time_point started = Steady::now();
    std::chrono::milliseconds bound{kAnswerWithin};
    // What the daemon offers, as it said when last asked (on connecting, and after a change of module).
    std::vector<std::string> modules;
    std::vector<Voice::Choice> voices;
    int listing = 0;                // list requests still on their way
    std::function<void()> changed;  // tells the game the state changed; called with m held, never after stop

    void tell() {
        if (!stop && changed) changed();
    }
};

// One look at the daemon's lists, with the module the voice has (the default when empty).
void ask_lists_aside(std::shared_ptr<Line> line, std::string module) {
    std::string error;
    SPDConnection* c = open_connection(error);
    std::vector<std::string> modules;
    std::vector<Voice::Choice> voices;
    if (c) {
        bound_replies(c, kListWithin);
        if (!module.empty()) spd_set_output_module(c, module.c_str());
        modules = list_modules(c);
        voices = list_voices(c);
        spd_close(c);
    }
    std::lock_guard lock(line->m);
    if (c) {
        line->modules = std::move(modules);
        line->voices = std::move(voices);
    }
    --line->listing;
}

// Starts a look at the lists; false when no thread could be made for it.
bool start_listing(const std::shared_ptr<Line>& line, const std::string& module) {
    {
        std::lock_guard lock(line->m);
        ++line->listing;
    }
    try {
        std::thread([line, module] { ask_lists_aside(line, module); }).detach();
        return true;
    } catch (const std::system_error&) {
        std::lock_guard lock(line->m);
        --line->listing;
        return false;
    }
}

// The voice's thread: it alone holds the connection and talks to the daemon. When the daemon goes
// away (it crashed, or was restarted, or stopped answering), the next message opens a new connection
// with the rate and volume the voice had, so speech comes back by itself; while no daemon can be
// reached, a new attempt is made only every few seconds.
class Speaker {
public:
    explicit Speaker(std::shared_ptr<Line> line) : line_(std::move(line)), bound_(line_->bound) {}
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void run() {
        if (start()) serve();
        if (c_) spd_close(c_);
        std::lock_guard lock(line_->m);
        line_->ended = true;
        line_->cv.notify_all();
    }

private:
    bool start() {
        std::string error;
        SPDConnection* c = open_connection(error);
        if (c) bound_replies(c, bound_);
        std::lock_guard lock(line_->m);
        // The game may have given up on the daemon in the meantime (or be gone): a late greeting changes nothing.
        if (line_->stop || line_->gave_up) {
            if (c) spd_close(c);
            return false;
        }
        line_->opened = c != nullptr;
        line_->gave_up = c == nullptr;
        if (!c) line_->reason = error;
        line_->tell();
        c_ = c;
        return c != nullptr;
    }

    void serve() {
        for (;;) {
            Request r;
            {
                std::unique_lock lock(line_->m);
                line_->idle_socket = live() && line_->waiting.empty() ? c_->socket : -1;
                line_->work.wait(lock, [&] { return line_->stop || !line_->waiting.empty(); });
                line_->idle_socket = -1;
                if (line_->stop) return;
                r = std::move(line_->waiting.front());
                line_->waiting.pop_front();
                line_->working = r.handed;
                line_->cv.notify_all();  // the watch times the request from now on
            }
            carry_out(r);
            std::lock_guard lock(line_->m);
            line_->working.reset();
        }
    }

    void carry_out(const Request& r) {
        switch (r.kind) {
            case Request::rate:
                rate_ = r.value;
                if (c_) spd_set_voice_rate(c_, daemon_rate(r.value));
                break;
            case Request::volume:
                volume_ = r.value;
                if (c_) spd_set_volume(c_, daemon_volume(r.value));
                break;
            case Request::cancel:
                if (c_) spd_cancel(c_);
                break;
            case Request::pitch:
                pitch_ = r.value;
                if (c_) spd_set_voice_pitch(c_, daemon_pitch(r.value));
                break;
            case Request::module:
                // A voice belongs to its module: the new module starts on its own default voice.
                module_ = r.text;
                if (r.text.empty()) module_.reset();
                voice_.reset();
                afresh();
                start_listing(line_, r.text);
                break;
            case Request::voice:
                if (r.text.empty()) {
                    voice_.reset();
                    afresh();
                } else {
                    voice_ = r.text;
                    if (c_) spd_set_synthesis_voice(c_, voice_->c_str());
                }
                break;
            case Request::say: {
                std::string trouble;
                const auto began = Steady::now();
                bool out = (live() && say(r, r.written)) || (reconnect(trouble) && say(r, 0));
                // Refused well before the daemon's time to answer was up, the text was not waited
                // for: the daemon closed the connection.
                if (!out && trouble.empty()) trouble = Steady::now() - began < bound_ / 2 ? hung_up() : silent(bound_);
                if (out) trouble.clear();
                std::lock_guard lock(line_->m);
                // Every refused text is news (the game shows it in the title), and so is the first one
                // taken again; and one carried out after the bound, which the game saw fail meanwhile.
                const bool news = !trouble.empty() || !line_->trouble.empty();
                const bool late = Steady::now() - r.handed > bound_;
                line_->trouble = trouble;
                if (news || late) line_->tell();
                break;
            }
        }
    }

    // Plain text priority: it cuts off our own earlier text, yet leaves a screen reader's speech alone.
    // The text is the one request a player waits for, so it is sent by hand: the library sends the
    // cancel, the priority, SPEAK and the text each after the reply to the one before, and the daemon
    // answers a cancel only once its speech module has stopped, many milliseconds later. The daemon
    // reads its socket a line at a time and answers in order, so all of it goes out in one write and
    // the replies are read after it, each within the bound. When this thread was waiting for work, the
    // game's thread has written the request itself, or as much of it as the socket took at once: the
    // thread's waking would cost more than the write. A daemon that refused SPEAK would read the
    // text's lines as commands and answer each: the connection, out of step, is then closed like one
    // whose replies cannot be read, and the next request opens a new one.
    bool say(const Request& r, size_t written) {
        const std::string bytes = ssip_say(r);
        std::string pending;  // what the daemon sent beyond the reply read last
        std::optional<int> cancelled = 0, priority, speak, queued;
        bool sent = written <= bytes.size() && send_all(std::string_view(bytes).substr(written));
        if (sent && r.purge) cancelled = reply(pending);  // its outcome changes nothing
        if (sent && cancelled) priority = reply(pending);
        if (priority) speak = reply(pending);
        if (speak && *speak == 230) queued = reply(pending);
        const bool in_step = sent && cancelled && priority && speak && queued && pending.empty();
        if (!in_step) {
            spd_close(c_);
            c_ = nullptr;
            return false;
        }
        return *priority / 100 == 2 && *queued / 100 == 2;
    }

    // The library closes the socket of a connection whose reply it could not read, and marks it so;
    // its number may by now be another file's.
    bool live() const { return c_ && c_->stream; }

    // The daemon has no name for its default voice, nor a way back to it but a new connection, which
    // is given everything else the voice had.
    void afresh() {
        if (!c_) return;
        spd_close(c_);
        c_ = nullptr;
        std::string error;
        next_attempt_ = {};
        reconnect(error);
    }

    bool send_all(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::send(c_->socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    // The code of the daemon's next reply ("225-..." lines go on, "225 OK ..." ends it); empty when
    // none comes within the bound or it is no reply of the protocol.
    std::optional<int> reply(std::string& pending) {
        for (;;) {
            for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                const bool coded = line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                                   std::isdigit(static_cast<unsigned char>(line[1])) &&
                                   std::isdigit(static_cast<unsigned char>(line[2]));
                if (!coded || (line[3] != ' ' && line[3] != '-')) return std::nullopt;
                if (line[3] == ' ') return std::stoi(line.substr(0, 3));
            }
            char chunk[512];
            ssize_t n = ::recv(c_->socket, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            pending.append(chunk, static_cast<size_t>(n));
        }
    }

    bool reconnect(std::string& error) {
        if (Steady::now() < next_attempt_) {
            error = unreached_;  // still the reason of the last attempt
            return false;
        }
        if (c_) spd_close(c_);
        c_ = open_connection(error);
        {
            std::lock_guard lock(line_->m);
            line_->unreachable = !c_;
            line_->unreached = error;
        }
        if (!c_) {
            unreached_ = error;
            next_attempt_ = Steady::now() + kRetryAfter;
            return false;
        }
        bound_replies(c_, bound_);
        if (rate_) spd_set_voice_rate(c_, daemon_rate(*rate_));
        if (volume_) spd_set_volume(c_, daemon_volume(*volume_));
        if (module_) spd_set_output_module(c_, module_->c_str());
        if (voice_) spd_set_synthesis_voice(c_, voice_->c_str());
        if (pitch_) spd_set_voice_pitch(c_, daemon_pitch(*pitch_));
        return true;
    }

    std::shared_ptr<Line> line_;
    const std::chrono::milliseconds bound_;
    SPDConnection* c_ = nullptr;
    std::optional<int> rate_, volume_, pitch_;
    std::optional<std::string> module_, voice_;
    Steady::time_point next_attempt_{};
    std::string unreached_;  // why the last attempt to reach the daemon failed
};

// The game's side: every request is put in line for the voice's thread, never waited for.
class SpeechdVoice : public Voice {
public:
    SpeechdVoice(std::shared_ptr<Line> line, std::thread speaker, std::thread watcher)
        : line_(std::move(line)), speaker_(std::move(speaker)), watcher_(std::move(watcher)) {}
    ~SpeechdVoice() override {
        std::unique_lock lock(line_->m);
        line_->stop = true;
        line_->waiting.clear();
        line_->work.notify_all();
        line_->cv.notify_all();
        bool ended = line_->cv.wait_for(lock, kLetGo, [&] { return line_->ended; });
        lock.unlock();
        watcher_.join();  // it waits on nothing but the line
        if (ended)
            speaker_.join();
        else
            speaker_.detach();
    }
    SpeechdVoice(const SpeechdVoice&) = delete;
    SpeechdVoice& operator=(const SpeechdVoice&) = delete;

    bool set_rate(int rate) override {
        if (rate < kMinRate || rate > kMaxRate) return false;
        return hand_over({Request::rate, rate, {}, false});
    }

    bool set_volume(int volume) override {
        if (volume < kMinVolume || volume > kMaxVolume) return false;
        return hand_over({Request::volume, volume, {}, false});
    }

    bool speak(const std::string& utf8, bool purge) override { return hand_over({Request::say, 0, utf8, purge}); }

    bool stop() override { return hand_over({Request::cancel, 0, {}, true}); }

    std::vector<Choice> voices() override {
        std::lock_guard lock(line_->m);
        return line_->voices;
    }
    bool set_voice(const std::string& name) override {
        if (!name.empty() && !usable_name(name.c_str())) return false;
        return hand_over({Request::voice, 0, name, false});
    }
    bool ask_choices() override {
        std::string module;
        {
            std::lock_guard lock(line_->m);
            if (line_->gave_up) return false;
            module = module_;
        }
        return start_listing(line_, module);
    }
    bool choices_known() override {
        std::lock_guard lock(line_->m);
        return line_->listing == 0;
    }
    std::vector<std::string> modules() override {
        std::lock_guard lock(line_->m);
        return line_->modules;
    }
    bool set_module(const std::string& name) override {
        if (!name.empty() && !usable_name(name.c_str())) return false;
        {
            std::lock_guard lock(line_->m);
            module_ = name;
        }
        return hand_over({Request::module, 0, name, false});
    }
    bool has_pitch() override { return true; }
    bool offers_choices() override { return true; }
    bool set_pitch(int pitch) override {
        if (pitch < 0 || pitch > 100) return false;
        return hand_over({Request::pitch, pitch, {}, false});
    }

    State state(std::string& reason) override {
        std::lock_guard lock(line_->m);
        reason.clear();
        const auto now = Steady::now();
        if (!line_->opened && !line_->gave_up && now - line_->started > line_->bound) {
            line_->gave_up = true;
            line_->reason = silent(line_->bound);
        }
        if (line_->gave_up) {
            reason = line_->reason;
            return State::failed;
        }
        if (line_->unreachable) {
            reason = line_->unreached;
            return State::failed;
        }
        // A daemon that refused the last text is taken to refuse the next until it takes one: were the
        // voice busy meanwhile, the game would hand its next text to the voice alone, and a daemon
        // that takes every connection and drops it would never be found out.
        if (!line_->trouble.empty()) {
            reason = line_->trouble;
            return State::failed;
        }
        // The oldest request not yet carried out: the one in hand, or else the first one waiting.
        std::optional<Steady::time_point> oldest = line_->working;
        if (!oldest && !line_->waiting.empty()) oldest = line_->waiting.front().handed;
        if (!line_->opened) oldest = line_->started;
        if (oldest && now - *oldest > line_->bound) {
            reason = silent(line_->bound);
            return State::failed;
        }
        return oldest ? State::busy : State::ready;
    }

private:
    bool hand_over(Request r) {
        std::lock_guard lock(line_->m);
        if (line_->gave_up) return false;
        r.handed = Steady::now();
        auto& w = line_->waiting;
        if ((r.kind == Request::say || r.kind == Request::cancel) && r.purge) {
            // What has not gone out yet would be cut off at once by this text: it need not go out at all.
            // A text already written is the daemon's: its replies are still to be read.
            std::erase_if(w, [](const Request& q) { return q.kind == Request::say && !q.written; });
        } else if (r.kind != Request::say && r.kind != Request::cancel && !w.empty() && w.back().kind == r.kind) {
            w.pop_back();  // a setting changed again before it went out: only the last one counts
        }
        if (w.size() >= kMaxWaiting) w.erase(w.begin() + (w.front().written ? 1 : 0));
        if (r.kind == Request::say && line_->idle_socket >= 0) {
            const std::string bytes = ssip_say(r);
            const ssize_t n = ::send(line_->idle_socket, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) r.written = static_cast<size_t>(n);
        }
        line_->idle_socket = -1;  // the connection is the voice thread's again
        w.push_back(std::move(r));
        line_->work.notify_one();
        return true;
    }

    std::shared_ptr<Line> line_;
    std::thread speaker_, watcher_;
    std::string module_;  // the module last chosen, for the lists
};

}  // namespace

std::unique_ptr<Voice> make_speechd_voice(std::function<void()> changed, std::string& error) {
    // GRINDLEMOOR_VOICE_BOUND_MS, for the tests of the real program only: a shorter wait for a daemon
    // that does not answer, so that they need not sit out the real bound each time.
    std::chrono::milliseconds bound = kAnswerWithin;
    if (const char* v = std::getenv("GRINDLEMOOR_VOICE_BOUND_MS")) {
        const long ms = std::strtol(v, nullptr, 10);
        if (ms >= 100 && ms <= 60000) bound = std::chrono::milliseconds(ms);
    }
    return make_speechd_voice_within(error, bound, std::move(changed));
}

std::unique_ptr<Voice> make_speechd_voice_within(std::string& error, std::chrono::milliseconds answer_within,
                                                 std::function<void()> changed) {
    // A daemon that goes away mid-sentence must cost us the sentence, not the process: writing to
    // its closed socket would otherwise end the game with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    auto line = std::make_shared<Line>();
    line->bound = answer_within;
    line->changed = std::move(changed);
    try {
        std::thread speaker([line] { Speaker(line).run(); });
        std::thread watcher = start_watch(line, silent, speaker, [&] { line->work.notify_all(); });
        return std::make_unique<SpeechdVoice>(line, std::move(speaker), std::move(watcher));
    } catch (const std::system_error&) {
        error = "The speech voice's thread could not be started.";
        return nullptr;
    }
}

}  // namespace gm
