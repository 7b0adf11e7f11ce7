// A key press to the call that starts its speech, on the largest map with every spot taken: the keys that
// scan the whole field (the forecast, opening the store in Unique mode) and a cursor move.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/whole.h"
#include "platform/fake/fake.h"

namespace gm {
namespace {

struct FullField {
    TempFolder folder;
    FakePlatform fake{folder.path()};
    std::unique_ptr<Game> game = std::make_unique<Game>(fake);
    Game& g = *game;

    FullField() {
        auto& bf = g.bf;
        bf.pathcount = kMaxPaths;
        bf.maxspots = kMaxSpots;
        g.units.unitcount = kMaxUnits;
        for (int t = 1; t <= kMaxUnits; ++t) {
            g.units.unittypes[t].name = "Unit " + std::to_string(t);
            g.units.unittypes[t].value = t % 17;
            g.units.unittypes[t].side = t % 3;
        }
        for (int p = 1; p <= kMaxPaths; ++p) {
            bf.pathspots[p] = kMaxSpots;
            bf.pathname[p] = "Path " + std::to_string(p);
            for (int s = 1; s <= kMaxSpots; ++s) {
                bf.occupant[p][s] = 1 + (p * kMaxSpots + s) % kMaxUnits;
                bf.occupantside[p][s] = s % 2;
                bf.fluffytile[p][s] = s % 5;
            }
        }
        bf.occupant[1][1] = 0;  // the spot the store opens for
        bf.uniquemode = 1;
        bf.spawnrate = 1;
        g.menu.currentmenu = menu::none;
    }
};

void BM_Forecast(benchmark::State& state) {
    FullField f;
    for (auto _ : state) {
        form_keydown(f.g, 'Z', mod::shift);
        f.fake.transcript.clear();
    }
}
BENCHMARK(BM_Forecast);

// Space on a free spot in Unique mode tests every type against every spot before the store opens.
void BM_OpenStoreUnique(benchmark::State& state) {
    FullField f;
    for (auto _ : state) {
        f.g.cursor = {1, 1};
        form_keydown(f.g, vk::space, 0);
        f.g.menu.currentmenu = menu::none;
        f.fake.transcript.clear();
    }
}
BENCHMARK(BM_OpenStoreUnique);

// The arrow key to its speech; its two tiles are drawn when the game next waits. The old path drew
// them before the speech: that drawing is timed in the same run ("tiles_ns", and "x_old", the key
// now against the key with its tiles).
void BM_CursorMove(benchmark::State& state) {
    FullField f;
    double tiles = 0, key = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        form_keydown(f.g, state.iterations() % 2 ? vk::down : vk::right, 0);
        key += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        auto before = std::chrono::steady_clock::now();
        refresh(f.g);
        tiles += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        f.fake.transcript.clear();
        state.ResumeTiming();
    }
    state.counters["tiles_ns"] = tiles * 1e9 / static_cast<double>(state.iterations());
    state.counters["x_old"] = key / (key + tiles);
}
BENCHMARK(BM_CursorMove);

}  // namespace
}  // namespace gm

BENCHMARK_MAIN();
