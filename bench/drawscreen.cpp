// The cost of a full repaint with every spot taken, on the default field (10 by 4) and the largest
// (150 by 35), on the fake's software canvas and on the real SDL window.
#include <benchmark/benchmark.h>

#include <memory>

#include "display/display.h"
#include "platform/fake/fake.h"
#include "platform/real.h"
#include "shell/game.h"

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

// A canvas that only counts what it is asked to draw: what remains is the game's own part of a repaint.
class CountingCanvas : public FakeCanvas {
public:
    CountingCanvas() : FakeCanvas(972, 703) {}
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
    for (auto _ : state) drawscreen(*g);
    state.counters["calls"] = static_cast<double>(fake.counting.draw_calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawscreenGameAlone)->Args({10, 4})->Args({kMaxSpots, kMaxPaths})->Unit(benchmark::kMillisecond);

void BM_DrawscreenFakeCanvas(benchmark::State& state) {
    TempFolder folder;
    FakePlatform fake(folder.path());
    auto g = std::make_unique<Game>(fake);
    crowd(*g, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) drawscreen(*g);
    state.counters["cells"] = static_cast<double>(state.range(0) * state.range(1));
}
BENCHMARK(BM_DrawscreenFakeCanvas)->Args({10, 4})->Args({kMaxSpots, kMaxPaths})->Unit(benchmark::kMillisecond);

void BM_DrawscreenSdlWindow(benchmark::State& state) {
    std::string error;
    BackEnds back_ends;
    back_ends.font_path = GM_FONT_PATH;
    auto platform = make_sdl_platform(back_ends, error);
    if (!platform) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    auto g = std::make_unique<Game>(*platform);
    crowd(*g, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) drawscreen(*g);
    state.counters["cells"] = static_cast<double>(state.range(0) * state.range(1));
}
// Needs a display (Xvfb will do); without one it reports why and is skipped.
BENCHMARK(BM_DrawscreenSdlWindow)->Args({10, 4})->Args({kMaxSpots, kMaxPaths})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gm

BENCHMARK_MAIN();
