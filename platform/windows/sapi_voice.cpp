// The system voice on Windows: SAPI 5's ISpVoice on a thread of its own, its rate and volume scales
// taken as they are.
#include <windows.h>
// initguid.h before sapi.h: it makes sapi.h define CLSID_SpVoice and IID_ISpVoice here, not only declare them.
#include <initguid.h>
#include <sapi.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/voice_watch.h"
#include "platform/windows/speech.h"

namespace gm {

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kMinRate = -10, kMaxRate = 10;
constexpr int kMinVolume = 0, kMaxVolume = 100;
// An engine asked to speak asynchronously answers at once; one that has not answered a call after
// this long is stuck (a crashed engine, an audio device that went away), and the player must know.
constexpr std::chrono::milliseconds kAnswerWithin{3000};
// How long the game, when it ends, lets the voice's thread finish; a thread stuck inside the engine
// is left behind, as it holds nothing the process needs for ending.
constexpr std::chrono::milliseconds kLetGo{20};
// Every message purges the one before, so only a voice used without purging can pile requests up.
constexpr std::size_t kMaxWaiting = 64;

std::string hresult(const char* what, HRESULT hr) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " (error 0x%08lX).", static_cast<unsigned long>(hr));
    return what + std::string(buf);
}

std::string silent(std::chrono::milliseconds bound) {
    auto ms = bound.count();
    std::string within = ms % 1000 == 0 ? std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds")
                                        : std::to_string(ms) + " milliseconds";
    return "The SAPI voice did not answer within " + within + ".";
}

// The voices' names are spoken and kept in options.ini: a far longer one is no voice's, and a list
// beyond this many is cut off.
constexpr std::size_t kMaxName = 200, kMaxVoices = 500;

std::string narrow(const wchar_t* w) {
    if (!w || !*w) return {};
    int n = ::WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

bool usable(const std::string& name) {
    if (name.empty() || name.size() > kMaxName) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// A token's language: its Attributes' "Language", a hexadecimal LCID ("409"; several are split by
// ';'), given as its locale name ("en-US").
std::string token_language(ISpObjectToken* t) {
    ISpDataKey* attributes = nullptr;
    std::string out;
    if (FAILED(t->OpenKey(L"Attributes", &attributes)) || !attributes) return out;
    wchar_t* lang = nullptr;
    if (SUCCEEDED(attributes->GetStringValue(L"Language", &lang)) && lang) {
        const unsigned long lcid = std::wcstoul(lang, nullptr, 16);
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        if (lcid && ::LCIDToLocaleName(static_cast<LCID>(lcid), name, LOCALE_NAME_MAX_LENGTH, 0) > 0)
            out = narrow(name);
        ::CoTaskMemFree(lang);
    }
    attributes->Release();
    return out;
}

// The voices of the system's voice category, each token with its name (the token's own description).
// `each` is given every usable one in turn; false when the category cannot be read.
template <class Each>
bool each_voice_token(Each each) {
    ISpObjectTokenCategory* category = nullptr;
    HRESULT hr = ::CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ISpObjectTokenCategory, reinterpret_cast<void**>(&category));
    if (FAILED(hr) || !category) return false;
    IEnumSpObjectTokens* tokens = nullptr;
    if (SUCCEEDED(category->SetId(SPCAT_VOICES, FALSE)) && SUCCEEDED(category->EnumTokens(nullptr, nullptr, &tokens)) &&
        tokens) {
        ISpObjectToken* t = nullptr;
        ULONG fetched = 0;
        for (std::size_t n = 0; n < kMaxVoices && tokens->Next(1, &t, &fetched) == S_OK && t; ++n) {
            wchar_t* desc = nullptr;
            std::string name;
            if (SUCCEEDED(t->GetStringValue(nullptr, &desc)) && desc) {
                name = narrow(desc);
                ::CoTaskMemFree(desc);
            }
            const bool more = !usable(name) || each(t, name);
            t->Release();
            t = nullptr;
            if (!more) break;
        }
        tokens->Release();
    }
    category->Release();
    return true;
}

struct Request {
    enum Kind { rate, volume, say, voice, lists } kind = say;
    int value = 0;
    std::wstring text;
    bool purge = false;
    Steady::time_point handed{};  // when the game handed it over
};

// What the game's thread and the voice's threads share. The voice's thread may outlive the voice (it
// can be stuck in the engine when the game ends), so it holds a share of its own.
struct Line {
    Line() : wake(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Line() {
        if (wake) ::CloseHandle(wake);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    std::mutex m;
    std::condition_variable cv;  // the watch's wake-up, and the end of the voice's thread
    HANDLE wake;                 // the voice's thread's wake-up: it waits on COM messages as well
    std::deque<Request> waiting;
    // When the request being carried out was handed over; empty while the thread waits for work.
    std::optional<Steady::time_point> working;
    bool stop = false;     // the voice is gone: its threads end at their next chance
    bool ended = false;    // the voice's thread has finished
    bool opened = false;   // the engine was made and took the first, silent request
    bool gave_up = false;  // the engine could not be made or refused to speak: there is no voice
    std::string reason;    // why it gave up
    std::string trouble;   // why the last text was refused; empty when it was taken
    Steady::time_point started = Steady::now();
    std::chrono::milliseconds bound{kAnswerWithin};
    std::function<void()> changed;  // tells the game the state changed; called with m held, never after stop
    std::vector<Voice::Choice> voices;  // the voice category, as read last
    int listing = 0;                    // list requests handed over since the lists were last read

    void tell() {
        if (!stop && changed) changed();
    }
};

// The voice's thread: it alone makes the engine and calls it, in an apartment of its own.
class Speaker {
public:
    explicit Speaker(std::shared_ptr<Line> line) : line_(std::move(line)) {}
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void run() {
        HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        std::string error = SUCCEEDED(com) ? open() : hresult("COM could not be started for the SAPI voice", com);
        bool go = false;
        {
            std::lock_guard lock(line_->m);
            // The game may have given up on the engine in the meantime (or be gone): a late answer changes nothing.
            if (!line_->stop && !line_->gave_up) {
                line_->opened = error.empty();
                line_->gave_up = !error.empty();
                line_->reason = error;
                go = line_->opened;
                line_->tell();
            }
        }
        if (go) serve();
        if (v_) v_->Release();
        if (SUCCEEDED(com)) ::CoUninitialize();
        std::lock_guard lock(line_->m);
        line_->ended = true;
        line_->cv.notify_all();
    }

private:
    std::string open() {
        // SAPI's voice is an in-process server. Asking for any server would also go looking for a local
        // one when SAPI is missing, which wine takes ten seconds to give up on.
        HRESULT hr = ::CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_INPROC_SERVER, IID_ISpVoice,
                                        reinterpret_cast<void**>(&v_));
        if (FAILED(hr) || !v_) {
            v_ = nullptr;
            return hresult("The SAPI voice could not be made", hr);
        }
        // A voice with no engine behind it is made but refuses to speak: ask it once, silently, now.
        hr = v_->Speak(L"", SPF_ASYNC | SPF_IS_NOT_XML | SPF_PURGEBEFORESPEAK, nullptr);
        if (FAILED(hr)) return hresult("The SAPI voice cannot speak", hr);
        return {};
    }

    // Waits for work while serving the apartment's messages, as a thread that holds COM objects must.
    bool next(Request& r) {
        for (;;) {
            {
                std::lock_guard lock(line_->m);
                if (line_->stop) return false;
                if (!line_->waiting.empty()) {
                    r = std::move(line_->waiting.front());
                    line_->waiting.pop_front();
                    line_->working = r.handed;
                    line_->cv.notify_all();
                    return true;
                }
            }
            ::MsgWaitForMultipleObjects(1, &line_->wake, FALSE, INFINITE, QS_ALLINPUT);
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    }

    void serve() {
        Request r;
        while (next(r)) {
            std::string trouble;
            bool said = carry_out(r, trouble);
            std::lock_guard lock(line_->m);
            const bool late = Steady::now() - *line_->working > line_->bound;  // the game saw it fail meanwhile
            line_->working.reset();
            if (said) {
                // Every refused text is news (the game shows it), and so is the first one taken again.
                const bool news = !trouble.empty() || !line_->trouble.empty();
                line_->trouble = trouble;
                if (news || late) line_->tell();
            } else if (late) {
                line_->tell();
            }
        }
    }

    // True when the request was a text, with `trouble` saying why the engine refused it.
    bool carry_out(const Request& r, std::string& trouble) {
        switch (r.kind) {
            case Request::rate:
                v_->SetRate(r.value);
                return false;
            case Request::volume:
                v_->SetVolume(static_cast<USHORT>(r.value));
                return false;
            case Request::voice: {
                // No name is the system's default voice, which a null token restores.
                if (r.text.empty()) {
                    v_->SetVoice(nullptr);
                    return false;
                }
                const std::string wanted = narrow(r.text.c_str());
                each_voice_token([&](ISpObjectToken* t, const std::string& name) {
                    if (name != wanted) return true;
                    v_->SetVoice(t);
                    return false;
                });
                return false;
            }
            case Request::lists: {
                std::vector<Voice::Choice> voices;
                each_voice_token([&](ISpObjectToken* t, const std::string& name) {
                    voices.push_back({name, token_language(t)});
                    return true;
                });
                std::lock_guard lock(line_->m);
                line_->voices = std::move(voices);
                line_->listing = 0;  // asked twice before it went out, it went out once
                return false;
            }
            case Request::say: {
                DWORD flags = SPF_ASYNC | SPF_IS_NOT_XML | (r.purge ? SPF_PURGEBEFORESPEAK : 0);
                HRESULT hr = v_->Speak(r.text.c_str(), flags, nullptr);
                if (FAILED(hr)) trouble = hresult("The SAPI voice cannot speak", hr);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<Line> line_;
    ISpVoice* v_ = nullptr;
};

// The game's side: every request is put in line for the voice's thread, never waited for.
class SapiVoice : public Voice {
public:
    SapiVoice(std::shared_ptr<Line> line, std::thread speaker, std::thread watcher)
        : line_(std::move(line)), speaker_(std::move(speaker)), watcher_(std::move(watcher)) {}
    ~SapiVoice() override {
        std::unique_lock lock(line_->m);
        line_->stop = true;
        line_->waiting.clear();
        line_->cv.notify_all();
        ::SetEvent(line_->wake);
        bool ended = line_->cv.wait_for(lock, kLetGo, [&] { return line_->ended; });
        lock.unlock();
        watcher_.join();  // it waits on nothing but the line
        if (ended)
            speaker_.join();
        else
            speaker_.detach();
    }
    SapiVoice(const SapiVoice&) = delete;
    SapiVoice& operator=(const SapiVoice&) = delete;

    // SAPI's rate runs from -10 to 10 like the game's, so it is passed through unmapped.
    bool set_rate(int rate) override {
        if (rate < kMinRate || rate > kMaxRate) return false;
        return hand_over({Request::rate, rate, {}, false});
    }
    bool set_volume(int volume) override {
        if (volume < kMinVolume || volume > kMaxVolume) return false;
        return hand_over({Request::volume, volume, {}, false});
    }
    bool speak(const std::string& utf8, bool purge) override { return hand_over({Request::say, 0, wide(utf8), purge}); }

    // SAPI's pitch is only in its XML markup; the game's texts go out as plain text (so that no unit's
    // or saved game's name can carry markup), and the pitch row says there is none.
    std::vector<Choice> voices() override {
        std::lock_guard lock(line_->m);
        return line_->voices;
    }
    bool set_voice(const std::string& name) override {
        if (!name.empty() && !usable(name)) return false;
        return hand_over({Request::voice, 0, wide(name), false});
    }
    bool offers_choices() override { return true; }
    bool ask_choices() override {
        {
            std::lock_guard lock(line_->m);
            if (line_->gave_up) return false;
            ++line_->listing;
        }
        if (hand_over({Request::lists, 0, {}, false})) return true;
        std::lock_guard lock(line_->m);
        --line_->listing;
        return false;
    }
    bool choices_known() override {
        std::lock_guard lock(line_->m);
        return line_->listing <= 0;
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
        // A voice that refused its last text is taken to refuse the next until it takes one: were it
        // busy meanwhile, the title would flip back to the game's own between two texts.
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
        if (r.kind == Request::say && r.purge) {
            // What has not gone out yet would be cut off at once by this text: it need not go out at all.
            std::erase_if(w, [](const Request& q) { return q.kind == Request::say; });
        } else if (r.kind != Request::say && !w.empty() && w.back().kind == r.kind) {
            w.pop_back();  // a setting changed again before it went out: only the last one counts
        }
        if (w.size() >= kMaxWaiting) w.pop_front();
        w.push_back(std::move(r));
        ::SetEvent(line_->wake);
        return true;
    }

    std::shared_ptr<Line> line_;
    std::thread speaker_, watcher_;
};

}  // namespace

std::unique_ptr<Voice> make_sapi_voice(std::function<void()> changed, std::string& error) {
    auto line = std::make_shared<Line>();
    if (!line->wake) {
        error = hresult("The SAPI voice's thread could not be started", HRESULT_FROM_WIN32(::GetLastError()));
        return nullptr;
    }
    line->changed = std::move(changed);
    try {
        std::thread speaker([line] { Speaker(line).run(); });
        std::thread watcher = start_watch(line, silent, speaker, [&] { ::SetEvent(line->wake); });
        return std::make_unique<SapiVoice>(line, std::move(speaker), std::move(watcher));
    } catch (const std::system_error&) {
        error = "The SAPI voice's thread could not be started.";
        return nullptr;
    }
}

}  // namespace gm
