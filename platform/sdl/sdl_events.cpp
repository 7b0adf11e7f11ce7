// The event pump on SDL: blocks in SDL's own wait, turns SDL events into the game's.
#include "platform/sdl/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/steady.h"

namespace gm {

namespace {

// The timer callback runs on SDL's timer thread and gets only a pointer-sized parameter; the event
// type it posts is kept here. There is one window, and so one event queue, at a time.
std::atomic<std::uint32_t> g_timer_event_type{0};

Uint32 post_timer(Uint32, void* param) {
    SDL_Event e{};
    e.type = g_timer_event_type.load();
    e.user.code = static_cast<Sint32>(reinterpret_cast<std::intptr_t>(param));
    SDL_PushEvent(&e);
    return 0;  // one shot
}

struct ModifierKey {
    int vk, mask;
};
constexpr ModifierKey kModifierKeys[] = {{vk::shift, mod::shift}, {vk::control, mod::ctrl}, {vk::alt, mod::alt}};

// A key sent through the system that has not come back by then never will: a screen reader may keep
// its own command for itself. Forgetting it leaves the player's next press of that key alone.
constexpr std::uint64_t kSentKeyReturnsWithinMs = 1000;

int modifier_of(int keycode) {
    for (const ModifierKey& m : kModifierKeys)
        if (m.vk == keycode) return m.mask;
    return 0;
}

}  // namespace

SdlEvents::SdlEvents(SDL_Window* window, SdlCanvas& canvas) : window_(window), canvas_(canvas) {
    Uint32 first = SDL_RegisterEvents(kind_count);
    first_type_ = first == static_cast<Uint32>(-1) ? static_cast<Uint32>(SDL_USEREVENT) : first;
    g_timer_event_type = type_of(timer_fired);
}

SdlEvents::~SdlEvents() = default;

// Not SDL_PollEvent: it stops at a marker it leaves at the end of each round of polling, so an event
// posted while a round is under way (the chord speech injects while it handles an event) would wait
// for a later round. Fetching from the queue directly sees everything in it, in order.
bool SdlEvents::next_pending(SDL_Event& e) {
    SDL_PumpEvents();
    return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

bool SdlEvents::poll(Event& out) {
    if (closed_) return false;
    SDL_Event e;
    while (next_pending(e))
        if (translate(e, out)) return true;
    return false;
}

bool SdlEvents::wait(Event& out, int timeout_ms) {
    // The game is done with what it had to do for now: what it presented becomes visible.
    canvas_.show();
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(timeout_ms < 0 ? 0 : timeout_ms);
    while (!closed_) {
        SDL_Event e;
        int got;
        Uint64 now = SDL_GetTicks64();
        if (timeout_ms < 0)
            got = SDL_WaitEvent(&e);
        else if (now >= deadline)
            got = next_pending(e);
        else
            got = SDL_WaitEventTimeout(&e, static_cast<int>(deadline - now));
        if (!got) return false;
        if (translate(e, out)) return true;
    }
    return false;
}

void SdlEvents::start_timer(int id, int milliseconds) {
    void* param = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
    if (milliseconds <= 0 || SDL_AddTimer(static_cast<Uint32>(milliseconds), post_timer, param) == 0)
        post_timer(0, param);  // due at once, or no timer thread: the wait it ends must not hang
}

void SdlEvents::inject_key(int keycode, bool down) {
    if (send_key_) {
        sent_.push_back({keycode, down, SDL_GetTicks64()});
        return send_key_(keycode, down);
    }
    SDL_Event e{};
    e.type = type_of(injected_key);
    e.user.code = keycode;
    e.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(down ? 1 : 0));
    SDL_PushEvent(&e);
}

bool SdlEvents::quit_waiting() {
    if (closed_) return true;
    SDL_PumpEvents();  // the window manager's close request comes in through the system's queue
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

void SdlEvents::quit() {
    closed_ = true;
    canvas_.close();
    SDL_HideWindow(window_);
}

std::function<void()> SdlEvents::speech_notifier() const {
    Uint32 type = type_of(speech_changed);
    return [type] {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    };
}

// The system hands our own keys back as it likes: a key-up before its key-down, the chord's keys in
// another order, or after keys of the player's. Each is matched by its code and direction alone.
bool SdlEvents::sent_by_us(const SDL_Event& e, bool down) {
    if (sent_.empty() && !phantom_mods_) return false;
    const std::uint64_t now = SDL_GetTicks64();
    std::erase_if(sent_, [&](const SentKey& k) { return now - k.at > kSentKeyReturnsWithinMs; });
    const int keycode = virtual_key(e.key.keysym.sym, e.key.keysym.mod);
    const int mask = modifier_of(keycode);
    auto mine = std::find_if(sent_.begin(), sent_.end(), [&](const SentKey& k) { return k.keycode == keycode && k.down == down; });
    if (mine == sent_.end()) {
        phantom_mods_ &= ~mask;  // the player's own press or release of the modifier: SDL knows it right again
        return false;
    }
    sent_.erase(mine);
    // SDL takes our modifier's key-down as held until it sees the key-up, which may come late or, when
    // it came first, never (SDL drops the release of a key it holds for up). Until then the modifier is
    // taken off the keys that follow (SDL has stamped them already), and off SDL's own state.
    if (mask && down) {
        phantom_mods_ |= mask;
        const int held = mask == mod::shift ? KMOD_SHIFT : mask == mod::ctrl ? KMOD_CTRL : KMOD_ALT;
        SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() & ~held));
    } else if (mask) {
        phantom_mods_ &= ~mask;
    }
    return true;
}

std::function<void(int)> SdlEvents::channel_end_notifier() const {
    Uint32 type = type_of(channel_end);
    return [type](int channel) {
        SDL_Event e{};
        e.type = type;
        e.user.code = channel;
        SDL_PushEvent(&e);
    };
}

bool SdlEvents::translate(const SDL_Event& e, Event& out) {
    out = Event{};
    out.arrived_us = steady_microseconds();
    switch (e.type) {
        case SDL_KEYDOWN:
            return !sent_by_us(e, true) && translate_key(e, out);
        case SDL_KEYUP:
            sent_by_us(e, false);
            return false;  // the game reacts to key-downs only
        case SDL_WINDOWEVENT:
            return translate_window(e, out);
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            out.kind = EventKind::paint;  // the picture in the textures may be gone
            return true;
        case SDL_QUIT:
            out.kind = EventKind::quit;
            closed_ = true;  // the window is going: nothing the game waits for can come any more
            return true;
        default:
            return e.type >= first_type_ && e.type < first_type_ + kind_count && translate_own(e, out);
    }
}

bool SdlEvents::translate_key(const SDL_Event& e, Event& out) {
    out.kind = EventKind::key;
    out.keycode = virtual_key(e.key.keysym.sym, e.key.keysym.mod);
    out.shift = modifier_mask(e.key.keysym.mod) & ~phantom_mods_;
    out.repeat = e.key.repeat != 0;
    // SDL posts the character a key types as a separate event right behind its key-down.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT &&
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
        out.text = next.text.text;
    // A key with no virtual-key code still matters when it types something (a name being entered).
    return out.keycode != 0 || !out.text.empty();
}

bool SdlEvents::translate_window(const SDL_Event& e, Event& out) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            canvas_.resize();
            [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
            out.kind = EventKind::paint;
            return true;
        default:
            return false;
    }
}

bool SdlEvents::translate_own(const SDL_Event& e, Event& out) {
    switch (static_cast<Kind>(e.type - first_type_)) {
        case timer_fired:
            out.kind = EventKind::timer;
            out.timer = e.user.code;
            return true;
        case channel_end:
            out.kind = EventKind::channel_ended;
            out.channel = e.user.code;
            return true;
        case speech_changed:
            out.kind = EventKind::speech;
            return true;
        case injected_key: {
            bool down = e.user.data1 != nullptr;
            int mask = modifier_of(e.user.code);
            injected_mods_ = down ? injected_mods_ | mask : injected_mods_ & ~mask;
            if (!down) return false;  // the game reacts to key-downs only
            out.kind = EventKind::key;
            out.keycode = e.user.code;
            out.shift = injected_mods_;
            return true;
        }
        case kind_count:
            break;
    }
    return false;
}

}  // namespace gm
