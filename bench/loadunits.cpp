// Loading 555 unit types, against the floor of listing their folders and reading each unit.txt once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/fake/fake.h"
#include "platform/sdl/sdl_canvas.h"
#include "shell/game.h"

namespace {

using Clock = std::chrono::steady_clock;

// The generated unit folders, made once per run by tools/gen_units.py.
struct Content {
    gm::TempFolder folder;
    explicit Content(const std::string& options) {
        std::string cmd = "python3 " GM_SOURCE_DIR "/tools/gen_units.py 555 '" + folder.path() + "/Units' " + options;
        if (std::system(cmd.c_str()) != 0) throw std::runtime_error("tools/gen_units.py failed");
    }
};

// With a picture and three sounds of each family per type, as shipped content has them; and bare.
Content& full() {
    static Content c("");
    return c;
}
Content& bare() {
    static Content c("--sounds 0 --no-pictures");
    return c;
}

// The floor: list the unit folders and read each unit.txt once.
double floor_once(gm::Files& files) {
    auto start = Clock::now();
    auto folders = files.list_subfolders(files.content_folders().front() + "\\Units");
    size_t lines = 0;
    for (const auto& name : *folders)
        if (auto l = files.read_lines(files.content_folders().front() + "\\Units\\" + name + "\\unit.txt"))
            lines += l->size();
    benchmark::DoNotOptimize(lines);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fake platform with the real back end's pictures (plain memory, no window needed for them), so
// the strip costs what it costs in the game.
struct BenchPlatform : gm::FakePlatform {
    using FakePlatform::FakePlatform;
    gm::SdlCanvas pictures{nullptr, nullptr, nullptr};
    gm::Canvas& canvas() override { return pictures; }
};

void floor_of(benchmark::State& state, Content& content) {
    gm::PosixFiles files(content.folder.path());
    for (auto _ : state) floor_once(files);
}

// loadunits, with the floor measured alternately in the same run: "floor_ms" and "x_floor" (the ratio).
void load_of(benchmark::State& state, Content& content) {
    BenchPlatform fake(content.folder.path());
    auto g = std::make_unique<gm::Game>(fake);
    double loading = 0, floor = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        g->units.unitcount = 0;
        gm::loadunits(*g);
        loading += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        if (g->units.unitcount != 555) state.SkipWithError("not every generated unit loaded");
        floor += floor_once(fake.fs);
        state.ResumeTiming();
    }
    state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
    state.counters["x_floor"] = benchmark::Counter(loading / floor);
}

void BM_FloorListAndRead(benchmark::State& s) { floor_of(s, full()); }
void BM_LoadUnits(benchmark::State& s) { load_of(s, full()); }
void BM_LoadUnitsBare(benchmark::State& s) { load_of(s, bare()); }

BENCHMARK(BM_FloorListAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUnits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUnitsBare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
