// The SDL platform: the window and its title, the clock, the random source, and the services put together.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/posix/disk.h"
#include "platform/posix/files.h"
#include "platform/real.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/steady.h"
#include "platform/silent.h"

namespace gm {

namespace {

constexpr int kFontPixels = 11;  // status lines are 13 pixels apart

class SdlWindow : public Window {
public:
    SdlWindow(SDL_Window* w, const SdlEvents& events, std::function<void(const std::string&)> shown)
        : w_(w), events_(events), shown_(std::move(shown)) {}
    std::string title() override { return SDL_GetWindowTitle(w_); }
    bool set_title(const std::string& utf8) override {
        if (events_.closed()) return false;
        SDL_SetWindowTitle(w_, utf8.c_str());
        if (shown_) shown_(utf8);
        return true;
    }

private:
    SDL_Window* w_;
    const SdlEvents& events_;
    std::function<void(const std::string&)> shown_;
};

class LocalClock : public Clock {
public:
    std::string date_mdy() override { return format("%m-%d-%Y"); }
    std::string time_hms() override { return format("%H:%M:%S"); }
    double seconds_since_midnight() override {
        using namespace std::chrono;
        const auto now = system_clock::now();
        const std::time_t whole = system_clock::to_time_t(now);
        const double fraction = duration<double>(now - system_clock::from_time_t(whole)).count();
        std::tm t = local(whole);
        return t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + std::max(0.0, fraction);
    }
    long long microseconds() override { return steady_microseconds(); }

private:
    static std::tm local(std::time_t when) {
        std::tm t{};
#ifdef _WIN32
        localtime_s(&t, &when);
#else
        localtime_r(&when, &t);
#endif
        return t;
    }
    static std::string format(const char* how) {
        std::tm t = local(std::time(nullptr));
        char buf[32];
        std::size_t n = std::strftime(buf, sizeof buf, how, &t);
        return std::string(buf, n);
    }
};

class TwisterRandom : public Random {
public:
    // Any double seeds it, NaN included: its bits are the seed.
    void seed(double value) override {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        gen_.seed(bits);
    }
    double next() override { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 gen_;
};

// SDL itself, with the window, renderer and font; torn down in the reverse order of making.
struct SdlSession {
    bool sdl = false, ttf = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;

    ~SdlSession() {
        if (font) TTF_CloseFont(font);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        if (sdl) SDL_Quit();
    }

    bool open(const std::string& font_path, std::string& error) {
        // SDL's software renderer straight onto the X server's shared memory: the picture is small
        // and changes a few cells per key, while bringing up OpenGL costs tens of milliseconds of
        // start-up (and a thread per core under a software GL). The environment may still choose.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Only video and timers: with the joystick subsystem up SDL would poll instead of sleeping.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return fail(error, "SDL could not start: ");
        sdl = true;
        if (!has_display()) {
            error = "There is no display to open the window on (DISPLAY is not set, or no X server answers).";
            return false;
        }
        SDL_EnableScreenSaver();
        window = SDL_CreateWindow("Grindlemoor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kClientWidth,
                                  kClientHeight, SDL_WINDOW_RESIZABLE);
        if (!window) return fail(error, "The window could not be made: ");
        // The canvas draws in memory; the renderer only copies its picture to the window.
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) return fail(error, "Nothing can be drawn in the window: ");
        // Without the font the game still runs and speaks; only the texts in the picture are missing.
        ttf = TTF_Init() == 0;
        if (ttf && !font_path.empty() && regular_file(font_path)) font = TTF_OpenFont(font_path.c_str(), kFontPixels);
        return true;
    }

    // With no display SDL settles for a window nobody can see or type into, where the game would wait
    // for keys forever. That driver serves only when asked for by name (the tests ask for one).
    static bool has_display() {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
        return !invisible || (asked && SDL_strcasecmp(asked, driver) == 0);
    }

    static bool fail(std::string& error, const char* what) {
        error = std::string(what) + SDL_GetError();
        return false;
    }
};

class SdlPlatform : public Platform {
public:
    SdlPlatform(std::unique_ptr<SdlSession> session, const BackEnds& b)
        : session_(std::move(session)),
          canvas_(session_->window, session_->renderer, session_->font),
          events_(session_->window, canvas_),
          window_(session_->window, events_, b.title_shown),
          files_(b.roots.content.empty() ? FileRoots{{executable_folder()}, executable_folder()} : b.roots),
          voice_factory_(b.voice),
          reader_factory_(b.screen_reader),
          read_title_chord_(b.read_title_chord),
          reader_probe_(b.screen_reader_running) {
        if (b.send_key) events_.send_keys_with(b.send_key);
        if (b.window_made) b.window_made(session_->window);
        if (b.media) media_ = b.media(events_.channel_end_notifier());
        if (!media_) media_ = std::make_unique<SilentMedia>();
        if (b.sounds) sounds_ = b.sounds();
        if (!sounds_) sounds_ = std::make_unique<SilentSounds>();
    }

    ~SdlPlatform() override {
        // The sound services may still call back into the queue: they go before SDL does.
        media_.reset();
        sounds_.reset();
    }

    bool ready() const { return canvas_.ready(); }

    Window& window() override { return window_; }
    Canvas& canvas() override { return canvas_; }
    Events& events() override { return events_; }
    Files& files() override { return files_; }
    Clock& clock() override { return clock_; }
    Random& random() override { return random_; }
    MediaChannels& media() override { return *media_; }
    SoundBuffers& sounds() override { return *sounds_; }

    std::unique_ptr<Voice> create_voice(std::string& error) override {
        if (!voice_factory_) {
            error = "No system voice is available.";
            return nullptr;
        }
        return voice_factory_(events_.speech_notifier(), error);
    }

    std::unique_ptr<ScreenReader> create_screen_reader() override {
        return reader_factory_ ? reader_factory_(session_->window) : nullptr;
    }
    bool sends_read_title_chord() override { return read_title_chord_; }

    bool screen_reader_running() override { return reader_probe_ ? reader_probe_() : true; }

private:
    std::unique_ptr<SdlSession> session_;  // first made, last gone
    SdlCanvas canvas_;
    SdlEvents events_;
    SdlWindow window_;
    PosixFiles files_;
    LocalClock clock_;
    TwisterRandom random_;
    std::function<std::unique_ptr<Voice>(std::function<void()>, std::string&)> voice_factory_;
    std::function<std::unique_ptr<ScreenReader>(SDL_Window*)> reader_factory_;
    bool read_title_chord_;
    std::function<bool()> reader_probe_;
    std::unique_ptr<MediaChannels> media_;
    std::unique_ptr<SoundBuffers> sounds_;
};

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(const BackEnds& back_ends, std::string& error) {
    auto session = std::make_unique<SdlSession>();
    if (!session->open(back_ends.font_path, error)) return nullptr;
    auto platform = std::make_unique<SdlPlatform>(std::move(session), back_ends);
    if (!platform->ready()) {
        error = std::string("The window's picture could not be made: ") + SDL_GetError();
        return nullptr;
    }
    return platform;
}

}  // namespace gm
