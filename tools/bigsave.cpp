// Writes a saved game on the largest map (150 spots on each of 35 paths, every spot taken) with the
// game's own writer, from the unit types of a program folder: the field the end-to-end trace runs on.
// With --busiest the folder gets a unit type of its own first, a clerk who works 8,333 times a turn,
// and the map holds two of them and nobody else: a turn of some 16,700 report lines, near the most
// report a loaded game may write (a full field beside them would be refused as a turn too long).
// Usage: bigsave [--busiest] PROGRAM_FOLDER SAVE_FILE
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/whole.h"
#include "platform/fake/fake.h"
#include "savegame/savegame.h"

namespace {

constexpr const char* kClerk = "Ledger Clerk";

bool writeclerk(const std::string& folder) {
    const std::string units = folder + "/Units/LedgerClerk";
    std::error_code ec;
    std::filesystem::create_directories(units, ec);
    std::ofstream out(units + "/unit.txt", std::ios::binary);
    out << "name=" << kClerk << "\ndescription=Writes down every point the farm earns.\neconomy\nfriend\nhealth=10\n"
        << "rof=0.00012\ngold attack=10\nfluffy=100\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const bool busiest = argc == 4 && std::strcmp(argv[1], "--busiest") == 0;
    if (busiest) ++argv, --argc;
    if (argc != 3) {
        std::fprintf(stderr, "usage: bigsave [--busiest] PROGRAM_FOLDER SAVE_FILE\n");
        return 2;
    }
    if (busiest && !writeclerk(argv[1])) {
        std::fprintf(stderr, "bigsave: the clerk's unit file could not be written in %s\n", argv[1]);
        return 1;
    }
    gm::FakePlatform fake(argv[1]);
    auto game = std::make_unique<gm::Game>(fake);
    gm::Game& g = *game;
    (void)gm::startusout(g);  // the default map and the folder's unit types, as a new game has them
    std::vector<int> friends, enemies;
    for (int t = 1; t <= g.units.unitcount; ++t) {
        if (g.units.unittypes[t].side != gm::side::enemy) friends.push_back(t);
        if (g.units.unittypes[t].side != gm::side::friend_) enemies.push_back(t);
    }
    if (friends.empty() || enemies.empty()) {
        std::fprintf(stderr, "bigsave: %s has no unit types for both sides\n", argv[1]);
        return 1;
    }
    gm::Battlefield& bf = g.bf;
    bf.pathcount = gm::kMaxPaths;
    bf.maxspots = gm::kMaxSpots;
    for (int p = 1; p <= gm::kMaxPaths; ++p) {
        bf.pathspots[p] = gm::kMaxSpots;
        bf.pathname[p] = "Path " + std::to_string(p);
        for (int s = 1; s <= gm::kMaxSpots; ++s) {
            bool invader = s > gm::kMaxSpots / 2;
            const std::vector<int>& pool = invader ? enemies : friends;
            int t = pool[static_cast<size_t>(p * 7 + s) % pool.size()];
            if (!busiest) {
                bf.occupant[p][s] = t;
                bf.occupantside[p][s] = invader ? gm::fieldside::invader : gm::fieldside::defender;
                // Health figures all different, as after some turns of fighting: between half and all
                // of the type's health, as a unit at 0 or below is no longer on the field.
                bf.occupanthealth[p][s] = g.units.unittypes[t].health * (1 - (p * gm::kMaxSpots + s) % 97 / 194.0);
            }
            bf.fluffytile[p][s] = s % 3 == 0 ? 2 : 0;
            bf.confusiontile[p][s] = s % 5 == 0 ? 1 : 0;
        }
    }
    if (busiest)
        for (int t = 1; t <= g.units.unitcount; ++t)
            if (g.units.unittypes[t].name == kClerk)
                for (int p = 1; p <= 2; ++p) {
                    bf.occupant[p][1] = t;
                    bf.occupanthealth[p][1] = g.units.unittypes[t].health;
                }
    bf.fluffypoints = bf.confusionpoints = bf.angerpoints = 1000;
    bf.enemiesleft = 1000;
    bf.spawnrate = 0.5;
    bf.turn = 1;
    g.cursor = {1, 1};
    gm::savegame(g, argv[2]);
    std::FILE* f = std::fopen(argv[2], "rb");
    if (!f) {
        std::fprintf(stderr, "bigsave: %s was not written\n", argv[2]);
        return 1;
    }
    std::fclose(f);
    return 0;
}
