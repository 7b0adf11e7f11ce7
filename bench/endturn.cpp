// The cost of one turn on the largest field: 35 paths of 150 spots, every spot taken.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/cues.h"
#include "game/whole.h"
#include "platform/fake/fake.h"

namespace gm {
namespace {

UnitType unit(const std::string& name, int k, int range) {
    UnitType u;
    u.name = name;
    u.folder = "/units/" + name;
    u.health = 2000000000;  // nobody dies, so every turn sees the same field
    u.rof = 1;
    u.speed = 1;
    u.range = range;
    u.kind = k;
    u.goldattack = 10;
    u.goldarmor = 20;
    u.attacksounds = u.hurtsounds = u.killedsounds = u.movesounds = u.selectedsounds = 3;
    return u;
}

// Defenders hold spots 1..75 of every path and invaders 76..150; they meet in the middle. With
// `economy` set, every fourth defender works and every second invader steals, each adding a line.
void lay(Game& g, bool economy) {
    UnitTable& t = g.units;
    const UnitType types[] = {
        unit("Guard", kind::soldier, 1),  unit("Lancer", kind::piercing, 3), unit("Miller", kind::economy, 1),
        unit("Bulwark", kind::shield, 2), unit("Raider", kind::soldier, 1),  unit("Pilferer", kind::economy, 1),
        unit("Ram", kind::piercing, 2),
    };
    t.unitcount = 0;
    for (const UnitType& u : types) t.unittypes[++t.unitcount] = u;
    const int defenders[] = {1, 2, economy ? 3 : 1, 4};
    const int invaders[] = {5, economy ? 6 : 7};
    Battlefield& bf = g.bf;
    bf.pathcount = kMaxPaths;
    bf.maxspots = kMaxSpots;
    for (int p = 1; p <= kMaxPaths; ++p) {
        bf.pathspots[p] = kMaxSpots;
        bf.pathname[p] = "Path " + std::to_string(p);
        for (int s = 1; s <= kMaxSpots; ++s) {
            bool invader = s > kMaxSpots / 2;
            bf.occupant[p][s] = invader ? invaders[s % 2] : defenders[s % 4];
            bf.occupantside[p][s] = invader ? fieldside::invader : fieldside::defender;
            bf.occupanthealth[p][s] = t.unittypes[bf.occupant[p][s]].health;
            bf.fluffytile[p][s] = s % 3 == 0 ? 2 : 0;
        }
    }
    bf.fluffypoints = bf.confusionpoints = bf.angerpoints = 1e9;
    bf.enemiesleft = 1000000;
    bf.spawnrate = 1;
    bf.spawncharge = 1;
}

void BM_EndTurnFullField(benchmark::State& state) {
    TempFolder folder;
    FakePlatform fake(folder.path());
    auto game = std::make_unique<Game>(fake);
    Game& g = *game;
    lay(g, state.range(0) != 0);
    size_t lines = 0;
    for (auto _ : state) {
        endturn(g);
        lines = g.bf.List1.size();
        state.PauseTiming();
        // The whole-game lists and the report file would otherwise grow without end.
        g.bf.List5.clear();
        g.bf.List6.clear();
        if (g.bf.turn % 64 == 0) fake.fs.remove_file(writablepath(g, "\\Battlereport.txt"));
        g.bf.List3.clear();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_EndTurnFullField)->Arg(0)->Arg(1)->ArgNames({"economy"})->Unit(benchmark::kMicrosecond);

// The battle phases alone, without the turn's report file.
void BM_BattlePhasesFullField(benchmark::State& state) {
    TempFolder folder;
    FakePlatform fake(folder.path());
    auto game = std::make_unique<Game>(fake);
    Game& g = *game;
    lay(g, state.range(0) != 0);
    for (auto _ : state) {
        g.bf.List1.clear();
        g.bf.List4.clear();
        defenderactions(g);
        invadermovement(g);
        invaderactions(g);
        arrivals(g);
        g.bf.List3.clear();
    }
}
BENCHMARK(BM_BattlePhasesFullField)->Arg(0)->Arg(1)->ArgNames({"economy"})->Unit(benchmark::kMicrosecond);

// The shipped unit types on the largest field, every spot taken, as tools/bigsave lays it and the
// end-to-end trace plays it: a turn of real fighting, with its hurt, killed and shield lines.
void BM_EndTurnShippedUnits(benchmark::State& state) {
    TempFolder folder;
    std::string copy = "cp -r " GM_SOURCE_DIR "/data/Units " GM_SOURCE_DIR "/data/sounds '" + folder.path() + "'";
    if (std::system(copy.c_str()) != 0) {
        state.SkipWithError("the shipped units could not be copied");
        return;
    }
    FakePlatform fake(folder.path());
    auto game = std::make_unique<Game>(fake);
    Game& g = *game;
    (void)startusout(g);
    std::vector<int> friends, enemies;
    for (int t = 1; t <= g.units.unitcount; ++t) {
        if (g.units.unittypes[t].side != side::enemy) friends.push_back(t);
        if (g.units.unittypes[t].side != side::friend_) enemies.push_back(t);
    }
    Battlefield& bf = g.bf;
    auto lay = [&] {
        bf.pathcount = kMaxPaths;
        bf.maxspots = kMaxSpots;
        for (int p = 1; p <= kMaxPaths; ++p) {
            bf.pathspots[p] = kMaxSpots;
            bf.pathname[p] = "Path " + std::to_string(p);
            for (int s = 1; s <= kMaxSpots; ++s) {
                bool invader = s > kMaxSpots / 2;
                const std::vector<int>& pool = invader ? enemies : friends;
                int t = pool[static_cast<size_t>(p * 7 + s) % pool.size()];
                bf.occupant[p][s] = t;
                bf.occupantside[p][s] = invader ? fieldside::invader : fieldside::defender;
                bf.occupanthealth[p][s] = g.units.unittypes[t].health - (p * kMaxSpots + s) % 97 * 0.5;
                bf.attackcharge[p][s] = bf.movecharge[p][s] = 0;
            }
        }
        bf.fluffypoints = bf.confusionpoints = bf.angerpoints = 1000;
        bf.enemiesleft = 1000;
        bf.spawnrate = 0.5;
    };
    lay();
    size_t lines = 0;
    int turns = 0;
    double held = 0;
    for (auto _ : state) {
        // As Shift+Enter runs it: what the turn holds back until "Battle report" is said (the whole
        // game's lists, the report file) is timed apart, as "held_us".
        g.shell.holdingforspeech = true;
        endturn(g);
        lines += g.bf.List1.size();
        state.PauseTiming();
        auto start = std::chrono::steady_clock::now();
        spoken(g);
        held += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g.bf.List5.clear();
        g.bf.List6.clear();
        if (++turns % 64 == 0) lay();  // the field as full as at the start
        if (turns % 64 == 0) fake.fs.remove_file(writablepath(g, "\\Battlereport.txt"));
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
    state.counters["held_us"] = held * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EndTurnShippedUnits)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gm

BENCHMARK_MAIN();
