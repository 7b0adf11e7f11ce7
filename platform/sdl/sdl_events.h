// The game's event queue on SDL: window and keyboard events, timers, injected keys and channel ends.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"

struct SDL_Window;
union SDL_Event;

namespace gm {

class SdlCanvas;

class SdlEvents : public Events {
public:
    SdlEvents(SDL_Window* window, SdlCanvas& canvas);
    ~SdlEvents() override;
    SdlEvents(const SdlEvents&) = delete;
    SdlEvents& operator=(const SdlEvents&) = delete;

    bool poll(Event& out) override;
    bool wait(Event& out, int timeout_ms) override;
    void start_timer(int id, int milliseconds) override;
    void inject_key(int keycode, bool down) override;
    // Keys injected from now on go to the system's keyboard input instead of our own queue.
    void send_keys_with(std::function<void(int keycode, bool down)> send) { send_key_ = std::move(send); }
    void quit() override;
    bool quit_waiting() override;

    // Hands the news of a finished channel to the main thread; callable from any thread.
    std::function<void(int channel)> channel_end_notifier() const;
    // Tells the game that a speech output's state changed; callable from any thread.
    std::function<void()> speech_notifier() const;
    bool closed() const { return closed_; }

private:
    std::function<void(int, bool)> send_key_;
    // Our own SDL event types: posted from timer and audio threads, or by the game itself.
    enum Kind { timer_fired, injected_key, channel_end, speech_changed, kind_count };
    // A key the game sent through the system's keyboard input, until it comes back to the window.
    struct SentKey {
        int keycode;
        bool down;
        std::uint64_t at;  // SDL's ticks when it was sent
    };
    // True when the key event is one the game sent itself: its record is then used up.
    bool sent_by_us(const SDL_Event& e, bool down);

    bool next_pending(SDL_Event& e);
    // True when the SDL event means something to the game, with `out` filled in.
    bool translate(const SDL_Event& e, Event& out);
    bool translate_key(const SDL_Event& e, Event& out);
    bool translate_window(const SDL_Event& e, Event& out);
    bool translate_own(const SDL_Event& e, Event& out);
    std::uint32_t type_of(Kind k) const { return first_type_ + k; }

    SDL_Window* window_;
    SdlCanvas& canvas_;
    std::uint32_t first_type_ = 0;
    std::vector<SentKey> sent_;
    int phantom_mods_ = 0;  // modifiers SDL takes as held only because our own key-down came back
    int injected_mods_ = 0;  // modifier keys the game has injected and not yet released
    bool closed_ = false;
};

}  // namespace gm
