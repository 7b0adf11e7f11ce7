// The cost of a full repaint with every spot taken, on the default field (10 by 4) and the largest
// (150 by 35), on the fake's software canvas and on the real SDL window; in the window also the old
// repaint (every label of every cell drawn, unclipped) in the same run, with the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "display/display.h"
#include "game/whole.h"
#include "platform/fake/fake.h"
#include "platform/real.h"
#include "platform/sdl/sdl_canvas.h"
#include "shell/numform.h"

namespace gm {
namespace {

// Every spot taken, every ground paying, every unit with a picture: the most a cell ever draws.
void crowd(Game& g, int spots, int paths) {
    Battlefield& bf = g.bf;
    bf.maxspots = spots;
    bf.pathcount = paths;
    Canvas& c = g.p.canvas();
    g.units.strip = c.create_picture(64 * 5, 64);
    g.units.unitcount = 5;
    for (int n = 1; n <= 5; ++n) {
        UnitType& u = g.units.unittypes[n];
        u.name = "Type " + std::to_string(n);
        u.health = 40, u.range = 2, u.rof = 1.5, u.kind = n - 1, u.picture = n - 1;
        u.goldattack = 7, u.silverattack = 8, u.bronzeattack = 9, u.goldarmor = 10, u.silverarmor = -5;
    }
    for (int p = 1; p <= paths; ++p) {
        bf.pathspots[p] = spots - p % 3;
        for (int s = 1; s <= spots; ++s) {
            bf.occupant[p][s] = (p + s) % 5 + 1;
            bf.occupantside[p][s] = 2 * s > spots;
            bf.occupanthealth[p][s] = 20 + s % 20;
            bf.fluffytile[p][s] = s % 9, bf.confusiontile[p][s] = s % 7, bf.angertile[p][s] = s % 5;
        }
    }
}

void fullrepaint(Game& g) {
    drawscreen(g);
    repaint(g);
}

// The repaint as it was before cells were clipped: every text of every cell built and drawn, the
// later cells' fills painting over what spilled out of the earlier ones.
void oldrepaint(Game& g) {
    Canvas& c = g.p.canvas();
    const Battlefield& bf = g.bf;
    c.clear({255, 255, 255});
    double tw = static_cast<double>(c.client_width()) / bf.maxspots,
           th = static_cast<double>(c.client_height()) / bf.pathcount;
    auto px = [](double v) { return static_cast<int>(std::lround(v)); };
    for (int s = 1; s <= bf.maxspots; ++s)
        for (int p = 1; p <= bf.pathcount; ++p) {
            double left = tw * (s - 1), top = th * (p - 1);
            int x1 = px(left), y1 = px(top), x2 = px(tw * s - 1), y2 = px(th * p - 1);
            c.fill_rect(x1, y1, x2, y2, {220, 220, 220});
            c.outline_rect(x1, y1, x2, y2, {0, 0, 0});
            const UnitType& u = g.units.unittypes[bf.occupant[p][s]];
            c.draw_block(g.units.strip, 64 * u.picture, 0, 64, 64, x1 + 1, px(top + 80));
            int drawn = 0;
            const double amounts[] = {bf.fluffytile[p][s], bf.confusiontile[p][s], bf.angertile[p][s]};
            const char* words[] = {" Fluffy]", " Confusion]", " Anger]"};
            for (int k = 0; k < 3; ++k)
                if (amounts[k] != 0)
                    c.text(px(left + 20), px(top + 85 + 13 * drawn++), "[+" + numtext(amounts[k]) + words[k],
                           {150, 150, 0});
            Rgb pen = bf.occupantside[p][s] == 0 ? Rgb{0, 160, 0} : Rgb{255, 0, 0};
            int x = px(left + 5);
            c.text(x, px(top + 1), u.name, pen);
            c.text(x, px(top + 14), numtext(bf.occupanthealth[p][s]) + "/" + std::to_string(u.health), pen);
            c.text(x, px(top + 27), "Range=" + std::to_string(u.range), pen);
            c.text(x, px(top + 40), "ROF=" + numtext(u.rof), pen);
            c.text(x, px(top + 53),
                   "A=" + std::to_string(u.goldattack) + " / " + std::to_string(u.silverattack) + " / " +
                       std::to_string(u.bronzeattack),
                   pen);
            c.text(x, px(top + 66),
                   "D%=" + std::to_string(u.goldarmor) + " / " + std::to_string(u.silverarmor) + " / " +
                       std::to_string(u.bronzearmor),
                   pen);
        }
    c.present();
}

// A canvas that only counts what it is asked to draw: what remains is the game's own part of a repaint.
class CountingCanvas : public FakeCanvas {
public:
    CountingCanvas() : FakeCanvas(kClientWidth, kClientHeight) {}
    void clear(Rgb) override {}
    void fill_rect(int, int, int, int, Rgb) override { ++draw_calls; }
    void outline_rect(int, int, int, int, Rgb) override { ++draw_calls; }
    void text(int, int, const std::string&, Rgb) override { ++draw_calls; }
    bool draw_block(int, int, int, int, int, int, int) override { return ++draw_calls > 0; }
};
class CountingPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    Canvas& canvas() override { return counting; }
    CountingCanvas counting;
};

void BM_DrawscreenGameAlone(benchmark::State& state) {
    TempFolder folder;
    CountingPlatform fake(folder.path());
    auto g = std::make_unique<Game>(fake);
    crowd(*g, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) fullrepaint(*g);
    state.counters["calls"] = static_cast<double>(fake.counting.draw_calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawscreenGameAlone)->Args({10, 4})->Args({kMaxSpots, kMaxPaths})->Unit(benchmark::kMillisecond);

void BM_DrawscreenFakeCanvas(benchmark::State& state) {
    TempFolder folder;
    FakePlatform fake(folder.path());
    auto g = std::make_unique<Game>(fake);
    crowd(*g, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) fullrepaint(*g);
    state.counters["cells"] = static_cast<double>(state.range(0) * state.range(1));
}
BENCHMARK(BM_DrawscreenFakeCanvas)->Args({10, 4})->Args({kMaxSpots, kMaxPaths})->Unit(benchmark::kMillisecond);

// The game's own window; null, the benchmark marked as skipped with the reason, without a display.
auto sdlwindow(benchmark::State& state) {
    std::string error;
    BackEnds back_ends;
    back_ends.font_path = GM_FONT_PATH;
    auto platform = make_sdl_platform(back_ends, error);
    if (!platform) state.SkipWithError(("no window: " + error).c_str());
    return platform;
}

// Every health figure distinct, as on a field after some turns of fighting.
void distincthealths(Game& g) {
    for (int p = 1; p <= g.bf.pathcount; ++p)
        for (int s = 1; s <= g.bf.maxspots; ++s) g.bf.occupanthealth[p][s] = p * 1000 + s;
}

void BM_DrawscreenSdlWindow(benchmark::State& state) {
    auto platform = sdlwindow(state);
    if (!platform) return;
    auto g = std::make_unique<Game>(*platform);
    crowd(*g, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    distincthealths(*g);
    using Clock = std::chrono::steady_clock;
    double now = 0, old = 0;
    Event e;
    fullrepaint(*g);  // the texts rendered once, as after the first repaint of a game
    oldrepaint(*g);
    for (auto _ : state) {
        auto start = Clock::now();
        fullrepaint(*g);
        platform->events().wait(e, 0);  // the picture copied to the window, as before the game waits
        now += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        auto before = Clock::now();
        oldrepaint(*g);
        platform->events().wait(e, 0);
        old += std::chrono::duration<double>(Clock::now() - before).count();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(state.range(0) * state.range(1));
    state.counters["old_ms"] = old * 1000 / static_cast<double>(state.iterations());
    state.counters["x_old"] = now / old;
    if (auto* sdl = dynamic_cast<SdlCanvas*>(&platform->canvas())) {
        state.counters["texts_cached"] = static_cast<double>(sdl->cached_texts());
        state.counters["text_cache_MB"] = static_cast<double>(sdl->cached_text_pixels()) * 4 / (1 << 20);
    }
}
// Needs a display (Xvfb will do); without one it reports why and is skipped.
BENCHMARK(BM_DrawscreenSdlWindow)->Args({10, 4})->Args({kMaxSpots, kMaxPaths})->Unit(benchmark::kMillisecond);

// The first repaint of a loaded field in a fresh window whose text cache holds only the default
// field's texts, as after the game started and loaded a game, without and with the texts rendered
// ahead while the game waited ("warmed"): one sample per process (a second window in one process
// cannot be had), so run it in a loop of processes, each with one --benchmark_filter.
void BM_FirstRepaintSdlWindow(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double first = 0, again = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto platform = sdlwindow(state);
        if (!platform) return;
        auto g = std::make_unique<Game>(*platform);
        Event e;
        // The default field as start-up draws it, then the game waits.
        laydefaultmap(*g);
        fullrepaint(*g);
        platform->events().wait(e, 0);
        if (state.range(2)) warmtexts(*g);

        crowd(*g, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        distincthealths(*g);
        if (state.range(2)) {  // the game waited a while before: its work ahead done
            while (!g->shell.whilewaiting.empty()) {
                auto work = std::move(g->shell.whilewaiting.front());
                g->shell.whilewaiting.pop_front();
                work();
            }
        }
        platform->events().wait(e, 0);
        state.ResumeTiming();
        auto start = Clock::now();
        fullrepaint(*g);
        platform->events().wait(e, 0);
        first += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        start = Clock::now();
        fullrepaint(*g);
        platform->events().wait(e, 0);
        again += std::chrono::duration<double>(Clock::now() - start).count();
        if (auto* sdl = dynamic_cast<SdlCanvas*>(&platform->canvas()))
            state.counters["texts_cached"] = static_cast<double>(sdl->cached_texts());
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first * 1000 / static_cast<double>(state.iterations());
    state.counters["again_ms"] = again * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstRepaintSdlWindow)
    ->Args({10, 4, 0})
    ->Args({kMaxSpots, kMaxPaths, 0})
    ->Args({10, 4, 1})
    ->Args({kMaxSpots, kMaxPaths, 1})
    ->ArgNames({"spots", "paths", "warmed"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gm

BENCHMARK_MAIN();
