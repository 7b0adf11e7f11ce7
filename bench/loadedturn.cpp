// The turn after loading the heaviest saved games the loader accepts: its time, its lines, its report.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/whole.h"
#include "platform/fake/fake.h"
#include "savegame/layout.h"
#include "savegame/savegame.h"

namespace gm {
namespace {

UnitType unit(const std::string& name, int k, double rof, int range) {
    UnitType u;
    u.name = name;
    u.folder = "/units/" + name;
    u.health = 2000000000;  // nobody dies
    u.rof = rof;
    u.speed = 1;
    u.range = range;
    u.kind = k;
    u.goldattack = 10;
    u.silverattack = 5;
    u.bronzeattack = 3;
    u.attacksounds = u.hurtsounds = u.killedsounds = 3;
    return u;
}

void place(Battlefield& bf, int path, int spot, int type, int side, const UnitTable& t) {
    bf.occupant[path][spot] = type;
    bf.occupantside[path][spot] = side;
    bf.occupanthealth[path][spot] = t.unittypes[type].health;
}

// 0: two workers at rof 0.0001, 20,000 works in one turn, near the most report a loaded field may write.
// 1: on every path a lancer on spot 1 whose reach is the whole path, and 149 invaders in front of it.
// 2: every spot a worker at rof 1 with a full charge (the field of the 1E+300 file, with charges a
//    turn leaves).
void lay(Game& g, int which) {
    UnitTable& t = g.units;
    Battlefield& bf = g.bf;
    bf.pathcount = kMaxPaths;
    bf.maxspots = kMaxSpots;
    for (int p = 1; p <= kMaxPaths; ++p) {
        bf.pathspots[p] = kMaxSpots;
        bf.pathname[p] = "Path " + std::to_string(p);
    }
    t.unitcount = 2;
    t.unittypes[1] = unit("Peat Miller", kind::economy, which == 0 ? 0.0001 : 1, 1);
    t.unittypes[2] = unit("Long Lancer", kind::piercing, 1, kMaxSpots);
    t.unittypes[3] = unit("Raider", kind::soldier, 1, 1);
    if (which == 0) {
        for (int p = 1; p <= 2; ++p) place(bf, p, 1, 1, 0, t);
    } else if (which == 1) {
        t.unitcount = 3;
        for (int p = 1; p <= kMaxPaths; ++p) {
            place(bf, p, 1, 2, 0, t);
            for (int s = 2; s <= kMaxSpots; ++s) place(bf, p, s, 3, 1, t);
        }
    } else {
        for (int p = 1; p <= kMaxPaths; ++p)
            for (int s = 1; s <= kMaxSpots; ++s) {
                place(bf, p, s, 1, 0, t);
                bf.attackcharge[p][s] = kMostChargeLeft;
            }
    }
    bf.spawnrate = 1;
}

// One of the fields above saved, and loaded again with a fresh report file before each turn timed.
struct HeavyField {
    explicit HeavyField(int which) {
        lay(g, which);
        savegame(g, file);
        g.bf.maxspots = 0;
    }
    bool reload() {
        fake.fs.remove_file(report);
        return loadgame(g, file) && g.bf.maxspots == kMaxSpots;
    }
    TempFolder folder;
    FakePlatform fake{folder.path()};
    std::unique_ptr<Game> game = std::make_unique<Game>(fake);
    Game& g = *game;
    const std::string file = folder.path() + "/heavy";
    const std::string report = writablepath(g, "\\Battlereport.txt");
};

void BM_TurnAfterLoading(benchmark::State& state) {
    HeavyField f(static_cast<int>(state.range(0)));
    size_t lines = 0;
    double bytes = 0;
    if (!f.reload()) {
        state.SkipWithError("the saved game did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.reload();
        state.ResumeTiming();
        endturn(f.g);
        state.PauseTiming();
        lines = f.g.bf.List1.size();
        bytes = static_cast<double>(std::filesystem::file_size(f.folder.path() + "/Battlereport.txt"));
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["report_bytes"] = bytes;
}
BENCHMARK(BM_TurnAfterLoading)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"field"})->Unit(benchmark::kMillisecond);

// The same turns resolved as the game resolves them between keys, kTurnStepsPerPiece at a time: a key
// typed meanwhile waits for at most the piece under way. Counters: the pieces' time in microseconds at
// the median, at the 99th percentile and the longest (which catches the machine's own pauses too), and
// how many pieces a turn took.
void BM_TurnInPiecesAfterLoading(benchmark::State& state) {
    HeavyField f(static_cast<int>(state.range(0)));
    Game& g = f.g;
    std::vector<double> pieces;
    for (auto _ : state) {
        state.PauseTiming();
        if (!f.reload()) {
            state.SkipWithError("the saved game did not load");
            return;
        }
        state.ResumeTiming();
        beginturn(g);
        for (bool over = false; !over;) {
            const auto start = std::chrono::steady_clock::now();
            over = resolveturn(g, kTurnStepsPerPiece);
            pieces.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    if (pieces.empty()) return;
    std::sort(pieces.begin(), pieces.end());
    state.counters["median_piece_us"] = pieces[pieces.size() / 2];
    state.counters["p99_piece_us"] = pieces[pieces.size() * 99 / 100];
    state.counters["longest_piece_us"] = pieces.back();
    state.counters["pieces"] = benchmark::Counter(static_cast<double>(pieces.size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TurnInPiecesAfterLoading)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"field"})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gm

BENCHMARK_MAIN();
