// Fuzz target: the saved-game reader on any bytes; a file it accepts must save and load back unchanged,
// and a turn of the loaded game must run without a fault.
#include "savegame/savegame.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/whole.h"
#include "platform/fake/fake.h"

namespace {

struct World {
    gm::TempFolder folder;
    gm::FakePlatform fake{folder.path(), 64, 48};
    gm::Game g{fake};
    World() {
        std::string error;
        g.speech.sapivoice = fake.create_voice(error);
    }
    std::string path(const char* name) const { return folder.path() + "/" + name; }
    bool said(const char* text) const {
        auto s = fake.lines("say: ");
        return !s.empty() && s.back() == text;
    }
};

std::string bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* w = new World;  // one game for the whole run: a refused file must leave it usable
    w->fake.transcript.clear();
    {
        std::ofstream out(w->path("input"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    gm::loadgame(w->g, w->path("input"));
    if (!w->said("Game loaded.")) return 0;

    gm::savegame(w->g, w->path("first"));
    gm::loadgame(w->g, w->path("first"));
    if (!w->said("Game loaded.")) {
        std::fprintf(stderr, "a file this game wrote could not be loaded again\n");
        std::abort();
    }
    gm::savegame(w->g, w->path("second"));
    if (bytes(w->path("first")) != bytes(w->path("second"))) {
        std::fprintf(stderr, "saving a loaded game did not give the same file\n");
        std::abort();
    }
    // What the game does with the loaded numbers: count on, charge, act, move and enter.
    gm::endturn(w->g);
    w->g.bf.List5.clear();
    w->g.bf.List6.clear();
    w->fake.fs.remove_file(gm::writablepath(w->g, "\\Battlereport.txt"));
    return 0;
}
