// A new game: the default map, startusout's ten steps, and the difficulty presets.
#include <exception>

#include "audio/audio.h"
#include "battle/battle.h"
#include "battle/spot.h"
#include "content/content.h"
#include "content/contenterror.h"
#include "content/missionfile.h"
#include "shell/game.h"
#include "shell/screen.h"
#include "shell/shell.h"

namespace gm {

// Difficulty menu items 1..10: uniquemode, each resource, enemiesleft, spawnrate, spawncharge.
const Preset kPresets[10] = {
    {0, 100, 10, 0.25, 1},     // Easy, Clone war
    {0, 70, 20, 0.5, 1},       // Normal, Clone war
    {0, 50, 30, 0.75, 1},      // Hard, Clone war
    {0, 40, 40, 1, 1},         // Insane, Clone war
    {0, 70, 1000000, 0.5, 1},  // Normal, Endless
    {1, 100, 10, 0.25, 1},     // Easy, Unique
    {1, 70, 20, 0.5, 1},       // Normal, Unique
    {1, 50, 30, 0.75, 1},      // Hard, Unique
    {1, 40, 40, 1, 1},         // Insane, Unique
    {1, 70, 1000000, 0.5, 1},  // Normal, Unique, Endless
};

namespace {

const char* const kDefaultPathNames[4] = {"North", "East", "South", "West"};

struct DefaultTile {
    SpotTable<double> Battlefield::*table;
    double amount;
};
// Spots 1..9 of every default path; spot 10 pays nothing. Farther from the base pays more.
const DefaultTile kDefaultTiles[9] = {
    {&Battlefield::fluffytile, 2}, {&Battlefield::confusiontile, 2}, {&Battlefield::angertile, 2},
    {&Battlefield::fluffytile, 5}, {&Battlefield::confusiontile, 5}, {&Battlefield::angertile, 5},
    {&Battlefield::fluffytile, 8}, {&Battlefield::confusiontile, 8}, {&Battlefield::angertile, 8},
};

// A failing step is dropped and the next one runs.
template <typename Step>
void guarded(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// No units of the last game, no turn count and no invaders waiting: a new game starts on an empty field.
void emptybattlefield(Battlefield& bf) {
    for (int path = 0; path <= kMaxPaths; ++path)
        for (int spot = 0; spot <= kMaxSpots; ++spot) {
            clearspot(bf, path, spot);
        }
    bf.turn = 0;
    bf.List3.clear();
    bf.List1.clear();
    bf.List4.clear();
}

}  // namespace

void laydefaultmap(Game& g) {
    Battlefield& bf = g.bf;
    bf.maxspots = 10;
    bf.pathcount = 4;
    for (int path = 1; path <= 4; ++path) {
        bf.pathspots[path] = 10;
        bf.pathname[path] = kDefaultPathNames[path - 1];
    }
    for (int path = 1; path <= bf.pathcount; ++path)
        for (int spot = 1; spot <= bf.maxspots; ++spot)
            bf.fluffytile[path][spot] = bf.confusiontile[path][spot] = bf.angertile[path][spot] = 0;
    for (int path = 1; path <= 4; ++path)
        for (int spot = 1; spot <= 9; ++spot)
            (bf.*kDefaultTiles[spot - 1].table)[path][spot] = kDefaultTiles[spot - 1].amount;
}

void loadmission(Game& g, int m) {
    if (m < 1 || m > g.missions.missioncount) return;
    const Mission& mission = g.missions.missions[m];
    clearmissionground(g.bf);
    std::string why;
    auto lines = readcontentlines(g.p.files(), mission.missionfolder + "\\mission.txt", why);
    if (!lines || laymissionlines(*lines, g.bf)) return;
    if (mission.missionmusic == 1) {
        mp3load(g, 0, mission.missionfolder + "\\music.mp3");
        mp3play(g, 0);
    }
    drawscreen(g);
}

std::vector<std::string> startusout(Game& g) {
    std::vector<std::string> problems;
    guarded([&] { emptybattlefield(g.bf); });
    guarded([&] {
        g.cursor.cursorpath = 1;
        g.cursor.cursorspot = 1;
    });
    guarded([&] { laydefaultmap(g); });
    guarded([&] {
        if (g.missions.selectedmission != 0) loadmission(g, g.missions.selectedmission);
    });
    guarded([&] {
        g.bf.List5.clear();
        g.bf.List6.clear();
    });
    guarded([&] {
        Clock& clock = g.p.clock();
        g.p.files().write_lines(writablepath(g, "\\Battlereport.txt"),
                                {"Game begins:  " + clock.date_mdy() + " " + clock.time_hms()});
    });
    guarded([&] {
        g.units.unitcount = 0;
        problems = loadunits(g);
    });
    return problems;
}

void applypreset(Game& g, int item) {
    if (item < 1 || item > 10) return;
    const Preset& row = kPresets[item - 1];
    Battlefield& bf = g.bf;
    bf.uniquemode = row.uniquemode;
    bf.fluffypoints = bf.confusionpoints = bf.angerpoints = row.resources;
    bf.enemiesleft = row.enemiesleft;
    bf.spawnrate = row.spawnrate;
    bf.spawncharge = row.spawncharge;
}

}  // namespace gm
