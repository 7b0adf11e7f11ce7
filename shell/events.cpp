// The main window's events: the dispatcher (to the game's handlers), the pump, the waiting `hold`, and the main loop;
// what a key holds back until its speech has gone out, and the picture brought up to date before each wait.
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "shell/game.h"
#include "shell/guard.h"
#include "shell/shell.h"

namespace gm {

namespace {

int milliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    double ms = std::round(seconds * 1000);
    return ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

void runheld(Game& g) {
    // One at a time from the front: a held sound may itself speak or hold back more work.
    for (size_t i = 0; i < g.shell.afterspeech.size(); ++i) {
        std::function<void()> work = std::move(g.shell.afterspeech[i]);
        quietly(work);
    }
    g.shell.afterspeech.clear();
}

// One key's handling: what it holds back for its speech runs at the latest when the key is done, also
// when the handler failed. A key handled inside another's speech (the speech output pumps events)
// keeps its own held work apart from the outer key's.
class KeyTurn {
public:
    KeyTurn(Game& g, const Event& e) : g_(g), outer_(std::exchange(g.shell.holdingforspeech, true)) {
        outer_work_.swap(g.shell.afterspeech);
        if (!g.shell.trace.file.empty()) g.shell.trace.open.push_back({e.keycode, e.shift, e.arrived_us, -1, -1});
    }
    ~KeyTurn() {
        g_.shell.holdingforspeech = false;
        runheld(g_);
        g_.shell.afterspeech.swap(outer_work_);
        g_.shell.holdingforspeech = outer_;
    }
    KeyTurn(const KeyTurn&) = delete;
    KeyTurn& operator=(const KeyTurn&) = delete;

private:
    Game& g_;
    bool outer_;
    std::vector<std::function<void()>> outer_work_;
};

std::string traceline(const TraceState::Key& k, long long repainted) {
    return "key " + std::to_string(k.keycode) + " shift " + std::to_string(k.shift) + " arrival " +
           std::to_string(k.arrival) + " speech " + std::to_string(k.speech) + " sound " + std::to_string(k.sound) +
           " repaint " + std::to_string(repainted);
}

// The piece is taken out while it runs: a key it lets through (a text's pump) finds no work left to
// finish and cannot run the same piece again inside it.
void runpiece(Game& g) {
    std::function<bool()> piece = std::move(g.shell.unfinished);
    g.shell.unfinished = nullptr;
    bool done = true;  // a piece that fails is not tried again
    quietly([&] { done = piece(); });
    if (!done && !g.shell.unfinished) g.shell.unfinished = std::move(piece);
}

long long now(Game& g) {
    long long t = -1;
    quietly([&] { t = g.p.clock().microseconds(); });
    return t;
}

}  // namespace

void afterspeech(Game& g, std::function<void()> work) {
    if (g.shell.holdingforspeech)
        g.shell.afterspeech.push_back(std::move(work));
    else
        quietly(work);
}

void speaking(Game& g) {
    auto& open = g.shell.trace.open;
    if (!open.empty() && open.back().speech < 0) open.back().speech = now(g);
}

void spoken(Game& g) {
    if (!g.shell.holdingforspeech) return;
    g.shell.holdingforspeech = false;
    runheld(g);
}

void soundstarts(Game& g) {
    auto& open = g.shell.trace.open;
    if (!open.empty() && open.back().sound < 0) open.back().sound = now(g);
}

void refresh(Game& g) {
    bool drew = false;
    quietly([&] { drew = g.shell.handlers.draw && g.shell.handlers.draw(g); });
    if (drew || g.shell.boxstale) paintmsgbox(g);
    g.shell.boxstale = false;
}

void duringwaits(Game& g, std::function<void()> work) { g.shell.whilewaiting.push_back(std::move(work)); }

void leaveunfinished(Game& g, std::function<bool()> piece) {
    finishwork(g);
    g.shell.unfinished = std::move(piece);
}

void finishwork(Game& g) {
    // Inside a key the pieces' held-back work must not wait for that key's speech: the key reads what
    // the work leaves.
    const bool holding = std::exchange(g.shell.holdingforspeech, false);
    while (g.shell.unfinished) runpiece(g);
    g.shell.holdingforspeech = holding;
}

bool workunfinished(const Game& g) { return static_cast<bool>(g.shell.unfinished); }

bool waitevent(Game& g, Event& e, int timeout_ms) {
    bool got = false;
    // An event already in the queue (a key typed ahead) is answered before the picture is drawn, and
    // what an earlier key left unfinished goes on a piece at a time while none is: the picture follows
    // once nothing waits and the work is done.
    for (;;) {
        quietly([&] { got = g.p.events().poll(e); });
        if (got) return true;
        if (!g.shell.unfinished) break;
        runpiece(g);
    }
    refresh(g);
    TraceState& trace = g.shell.trace;
    if (!trace.open.empty()) {
        long long repainted = now(g);
        std::vector<std::string> lines;
        for (const auto& k : trace.open) lines.push_back(traceline(k, repainted));
        trace.open.clear();
        quietly([&] { g.p.files().append_lines(trace.file, lines); });
    }
    // Work done ahead never keeps an event waiting longer than one piece of it. A wait that gives up at
    // once, rather than a poll, also shows the picture first.
    auto& ahead = g.shell.whilewaiting;
    while (!ahead.empty() && !g.shell.quitting) {
        quietly([&] { got = g.p.events().wait(e, 0); });
        if (got) return true;
        std::function<void()> work = std::move(ahead.front());
        ahead.pop_front();
        quietly(work);
    }
    quietly([&] { got = g.p.events().wait(e, timeout_ms); });
    return got;
}

void dispatch(Game& g, const Event& e) {
    // A handler that fails must not take the window down with it; the next event is served as usual.
    quietly([&] {
        switch (e.kind) {
            case EventKind::key:
                // A message box is modal: the key table gives its keys to the box, not to the game under it.
                {
                    KeyTurn turn(g, e);
                    if (g.shell.handlers.key) g.shell.handlers.key(g, e);
                }
                break;
            case EventKind::paint:
                if (g.shell.handlers.paint) g.shell.handlers.paint(g);
                break;
            case EventKind::timer:
                if (e.timer == kHolderTimer) g.shell.holderinterval = 0;
                break;
            case EventKind::channel_ended:
                break;  // the tick below is what serves it
            case EventKind::speech:
                speechchanged(g);
                break;
            case EventKind::quit:
                g.shell.quitting = true;
                break;
        }
    });
    if (g.shell.handlers.tick) g.shell.handlers.tick(g);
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
        if (!waitevent(g, e, -1)) break;
        dispatch(g, e);
    }
    g.shell.holderinterval = 0;
}

void run(Game& g) {
    Event e;
    while (!g.shell.quitting && waitevent(g, e, -1)) dispatch(g, e);
}

}  // namespace gm
