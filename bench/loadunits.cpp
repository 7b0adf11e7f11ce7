// Loading 555 unit types, against the floor of listing their folders and reading each unit.txt and
// pic.bmp once. `bench_loadunits --once load|floor FOLDER` does either once in a fresh process and
// prints its milliseconds, for bench/loadunits_cold.sh, which times whole processes from exec.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/whole.h"
#include "platform/fake/fake.h"
#include "platform/sdl/sdl_canvas.h"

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

// The floor: list the unit folders and each folder's files, read each unit.txt and each pic.bmp once.
double floor_once(gm::Files& files) {
    auto start = Clock::now();
    const std::string units = files.content_folders().front() + "/Units/";
    auto folders = files.list_subfolders(units);
    size_t bytes = 0;
    std::vector<char> buf(1 << 16);
    for (const auto& name : *folders) {
        auto listing = files.list_files(units + name);
        if (auto l = files.read_lines(units + name + "/unit.txt")) bytes += l->size();
        if (listing && std::find(listing->begin(), listing->end(), "pic.bmp") != listing->end()) {
            std::ifstream in(units + name + "/pic.bmp", std::ios::binary);
            while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
                bytes += static_cast<size_t>(in.gcount());
        }
    }
    benchmark::DoNotOptimize(bytes);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fake platform with the real back end's pictures (plain memory, no window needed for them), so
// the strip costs what it costs in the game.
struct BenchPlatform : gm::FakePlatform {
    // The fake's own window picture is never drawn here: one pixel, so no sample pays for a screen.
    explicit BenchPlatform(const std::string& folder) : FakePlatform(folder, 1, 1) {}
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
        (void)gm::loadunits(*g);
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

// One cold load or floor in this fresh process: the milliseconds it took, on standard output.
int once(const std::string& what, const std::string& folder) {
    double seconds = 0;
    if (what == "floor") {
        gm::PosixFiles files(folder);
        seconds = floor_once(files);
    } else {
        BenchPlatform fake(folder);
        auto g = std::make_unique<gm::Game>(fake);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        auto start = Clock::now();
        g->units.unitcount = 0;
        (void)gm::loadunits(*g);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        getrusage(RUSAGE_SELF, &after);
        std::fprintf(stderr, "page faults while loading: %ld\n", after.ru_minflt - before.ru_minflt);
        if (g->units.unitcount != 555) return 1;
    }
    // With the moment the work ended on the monotonic clock, which the script's own clock reads too:
    // the time from exec to the end of the load, without the process's teardown.
    const auto ended = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
    std::printf("%.3f %lld\n", seconds * 1000, static_cast<long long>(ended.count()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--once") return once(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
