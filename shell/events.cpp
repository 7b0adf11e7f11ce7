// The main window's events: the dispatcher, the pump, the waiting `hold`, and the main loop.
#include <cmath>
#include <limits>

#include "shell/game.h"
#include "shell/guard.h"

namespace gm {

namespace {

// The music loop runs after every handled event instead of on a 1 ms timer: it restarts the mission
// music within moments of a channel's end and costs nothing while the window is idle.
void tick(Game& g) {
    quietly([&] { timer1(g); });
}

int milliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    double ms = std::round(seconds * 1000);
    return ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

}  // namespace

void dispatch(Game& g, const Event& e) {
    // A handler that fails must not take the window down with it; the next event is served as usual.
    quietly([&] {
        switch (e.kind) {
            case EventKind::key:
                // A message box is modal: the key table gives its keys to the box, not to the game under it.
                form_keydown(g, e);
                break;
            case EventKind::paint:
                drawscreen(g);
                drawmsgbox(g);
                break;
            case EventKind::timer:
                if (e.timer == kHolderTimer) g.shell.holderinterval = 0;
                break;
            case EventKind::channel_ended:
                break;  // the tick below is what serves it
            case EventKind::quit:
                g.shell.quitting = true;
                break;
        }
    });
    tick(g);
}

void pump(Game& g) {
    Event e;
    auto next = [&] {
        bool got = false;
        quietly([&] { got = g.p.events().poll(e); });
        return got;
    };
    while (!g.shell.quitting && next()) dispatch(g, e);
}

void hold(Game& g, double seconds) {
    int ms = milliseconds(seconds);
    if (ms == 0) return;
    g.shell.holderinterval = ms;
    g.p.events().start_timer(kHolderTimer, ms);
    Event e;
    // Blocking in wait rather than spinning: the holder's tick is itself an event that ends the loop.
    while (g.shell.holderinterval > 0 && !g.shell.quitting) {
        if (!g.p.events().wait(e, -1)) break;
        dispatch(g, e);
    }
    g.shell.holderinterval = 0;
}

void run(Game& g) {
    Event e;
    while (!g.shell.quitting && g.p.events().wait(e, -1)) dispatch(g, e);
}

}  // namespace gm
