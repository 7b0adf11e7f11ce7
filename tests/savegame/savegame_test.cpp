// Saved games: the file layout byte for byte, round trips, refused and damaged files, failed saves.
#include "savegame/savegame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/kinds.h"
#include "game/whole.h"
#include "platform/fake/fake.h"
#include "savegame/layout.h"
#include "shell/numform.h"
#include "ui/ui_parts.h"

namespace gm {
namespace {

const char* const kSaved = "Game saved.";
const char* const kLoaded = "Game loaded.";
const char* const kSaveError = "Error while saving game.";
const char* const kLoadError = "Error while loading saved game.";
const char* const kIncompatible = "This file does not appear to be compatible with the current game version.";

// Files that can be told to fail the way a full disk or a lost folder makes them fail.
class FlakyFiles : public PosixFiles {
public:
    using PosixFiles::PosixFiles;
    bool write_lines(const std::string& path, const std::vector<std::string>& lines) override {
        if (!fail_write) return PosixFiles::write_lines(path, lines);
        PosixFiles::write_lines(path, std::vector<std::string>(lines.begin(), lines.begin() + lines.size() / 2));
        return false;  // half of it reached the disk
    }
    bool rename_file(const std::string& from, const std::string& to) override {
        return !fail_rename && PosixFiles::rename_file(from, to);
    }
    bool fail_write = false, fail_rename = false;
};

class FlakyPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    Files& files() override { return flaky; }
    // The units of the saves below lie in /game/Units, a content folder of the game that loads them.
    FlakyFiles flaky{FileRoots{{fs.writable_folder(), "/game"}, fs.writable_folder()}};
};

struct Table {
    TempFolder folder;
    FlakyPlatform fake{folder.path()};
    std::unique_ptr<Game> game = std::make_unique<Game>(fake);
    Game& g = *game;

    Table() {
        std::string error;
        g.speech.sapivoice = fake.create_voice(error);
    }
    std::string path(const std::string& name) const { return folder.path() + "/" + name; }
    std::string said() const {
        auto s = fake.lines("say: ");
        return s.empty() ? std::string() : s.back();
    }
    bool heard(const std::string& text) const {
        for (const auto& s : fake.lines("say: "))
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> state() const { return savelines(g).value_or(std::vector<std::string>{"outside"}); }
};

std::string readbytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writefile(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
}

std::vector<std::string> splitlines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos)
        out.push_back(bytes.substr(start, end - start)), start = end + 2;
    return out;
}

const std::string kFixture = std::string(GM_SOURCE_DIR) + "/tests/savegame/fixtures/small.sav";

// The game the hand-written fixture describes: two paths of two spots on a selected mission.
void smallgame(Game& g) {
    g.missions.missioncount = 1;
    g.missions.selectedmission = 1;
    g.missions.missions[1] = {"Ford", "Two lanes.", 0, "/game/Missions/Ford"};
    Battlefield& bf = g.bf;
    bf.maxspots = 2;
    bf.pathcount = 2;
    bf.pathspots[1] = 2, bf.pathspots[2] = 1;
    bf.pathname[1] = "Upper", bf.pathname[2] = "Lower";
    bf.occupant[1][1] = 1, bf.occupanthealth[1][1] = 30, bf.attackcharge[1][1] = 0.25, bf.fluffytile[1][1] = 2;
    bf.confusiontile[2][1] = -3;
    bf.spotspare[1][2] = DataValue::of(4), bf.angertile[1][2] = 5;
    bf.occupant[2][2] = 1, bf.occupantside[2][2] = 1, bf.occupanthealth[2][2] = 12.5;
    bf.attackcharge[2][2] = 1.0 / 3, bf.movecharge[2][2] = 0.5, bf.spotspare[2][2] = DataValue::of_text("kept");
    bf.spawncharge = 0.5, bf.spawnrate = 0.75, bf.enemiesleft = 19, bf.uniquemode = 0;
    g.units.unitcount = 1;
    UnitType& u = g.units.unittypes[1];
    u.name = "Fen troll", u.description = "Slow and strong.", u.folder = "/game/Units/Fen troll";
    u.placedsounds = 2, u.selectedsounds = 1, u.attacksounds = 3, u.invadesounds = 0, u.hurtsounds = 4;
    u.killedsounds = 5, u.movesounds = 6;
    u.health = 40, u.range = 2, u.rof = 1.5, u.kind = 0;
    u.goldattack = 7, u.silverattack = 8, u.bronzeattack = 9;
    u.goldattackrandom = 1, u.silverattackrandom = 0, u.bronzeattackrandom = 1;
    u.goldattackdie = 6, u.silverattackdie = 0, u.bronzeattackdie = 4;
    u.goldarmor = 10, u.silverarmor = -5, u.bronzearmor = 15;
    u.goldarmorrandom = 0, u.silverarmorrandom = 1, u.bronzearmorrandom = 0;
    u.goldarmordie = 0, u.silverarmordie = 3, u.bronzearmordie = 0;
    u.fluffy = 20, u.confusion = 30, u.anger = 50, u.speed = 0.5, u.value = 123, u.side = 2, u.picture = 0;
    bf.fluffypoints = 100, bf.confusionpoints = 70.5, bf.angerpoints = -2, bf.turn = 3;
    bf.List5 = {"At Upper, spot 2, Fen troll strikes.", "Fen troll dies."};
    bf.List6 = {"/game/Units/Fen troll/attack1.mp3", "/game/Units/Fen troll/killed2.mp3"};
}

// Every value the file carries, named, as an independent account of the layout.
std::vector<std::string> carried(const Game& g) {
    std::vector<std::string> v;
    auto add = [&](const std::string& name, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
            v.push_back(name + "=" + value);
        else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, DataValue>)
            v.push_back(name + "=" + std::to_string(static_cast<int>(value.kind)) + ":" + numtext(value.number) +
                        value.text);
        else
            v.push_back(name + "=" + numtext(value));  // equal to 15 significant digits
    };
    const Battlefield& bf = g.bf;
    const Mission& m = g.missions.missions[g.missions.selectedmission];
    add("missionname", m.missionname), add("missiondescription", m.missiondescription);
    add("missionmusic", m.missionmusic), add("missionfolder", m.missionfolder);
    add("maxspots", bf.maxspots), add("pathcount", bf.pathcount);
    // Built by appending: GCC 12 at -O3 takes "[" + std::to_string(n) for an overlapping copy
    // (-Wrestrict), a known false positive.
    auto index = [](std::initializer_list<int> numbers) {
        std::string at;
        for (int n : numbers) at.append("[").append(std::to_string(n)).append("]");
        return at;
    };
    for (int i = 1; i <= bf.maxspots; ++i) {
        std::string at = index({i});
        add("pathspots" + at, bf.pathspots[i]), add("pathname" + at, bf.pathname[i]);
        for (int j = 1; j <= bf.pathcount; ++j) {
            at = index({j, i});
            add("occupant" + at, bf.occupant[j][i]), add("occupantside" + at, bf.occupantside[j][i]);
            add("occupanthealth" + at, bf.occupanthealth[j][i]), add("attackcharge" + at, bf.attackcharge[j][i]);
            add("movecharge" + at, bf.movecharge[j][i]), add("spotspare" + at, bf.spotspare[j][i]);
            add("fluffytile" + at, bf.fluffytile[j][i]), add("confusiontile" + at, bf.confusiontile[j][i]);
            add("angertile" + at, bf.angertile[j][i]);
        }
    }
    add("spawncharge", bf.spawncharge), add("spawnrate", bf.spawnrate), add("enemiesleft", bf.enemiesleft);
    add("uniquemode", bf.uniquemode), add("unitcount", g.units.unitcount);
    for (int n = 1; n <= g.units.unitcount; ++n) {
        const UnitType& u = g.units.unittypes[n];
#define CARRY(f) add(std::to_string(n) + "." #f, u.f)
        CARRY(name), CARRY(description), CARRY(folder), CARRY(placedsounds), CARRY(selectedsounds);
        CARRY(attacksounds), CARRY(invadesounds), CARRY(hurtsounds), CARRY(killedsounds), CARRY(movesounds);
        CARRY(health), CARRY(range), CARRY(rof), CARRY(kind), CARRY(goldattack), CARRY(silverattack);
        CARRY(bronzeattack), CARRY(goldattackrandom), CARRY(silverattackrandom), CARRY(bronzeattackrandom);
        CARRY(goldattackdie), CARRY(silverattackdie), CARRY(bronzeattackdie), CARRY(goldarmor);
        CARRY(silverarmor), CARRY(bronzearmor), CARRY(goldarmorrandom), CARRY(silverarmorrandom);
        CARRY(bronzearmorrandom), CARRY(goldarmordie), CARRY(silverarmordie), CARRY(bronzearmordie);
        CARRY(fluffy), CARRY(confusion), CARRY(anger), CARRY(speed), CARRY(value), CARRY(side), CARRY(picture);
#undef CARRY
    }
    add("fluffypoints", bf.fluffypoints), add("confusionpoints", bf.confusionpoints);
    add("angerpoints", bf.angerpoints), add("turn", bf.turn);
    for (size_t k = 0; k < bf.List5.size(); ++k) add("List5", bf.List5[k]);
    for (size_t k = 0; k < bf.List6.size(); ++k) add("List6", bf.List6[k]);
    return v;
}

// A unit type whose every carried field differs from a fresh record's.
UnitType sampleunit(int n) {
    UnitType u;
    u.name = "Type " + std::to_string(n), u.description = "Described " + std::to_string(n);
    u.folder = "/game/Units/Type " + std::to_string(n);
    u.placedsounds = n % 7 + 1, u.selectedsounds = n % 5 + 1, u.attacksounds = 9, u.invadesounds = 8;
    u.hurtsounds = 7, u.killedsounds = 6, u.movesounds = 100;
    u.health = 10 + n, u.range = n % 9 + 2, u.rof = 1.0 / (n + 2), u.kind = n % 5, u.speed = 2.0 / 3;
    u.goldattack = n, u.silverattack = n + 1, u.bronzeattack = n + 2;
    u.goldattackrandom = 1, u.silverattackrandom = 1, u.bronzeattackrandom = 1;
    u.goldattackdie = 3, u.silverattackdie = 4, u.bronzeattackdie = 5;
    u.goldarmor = -20, u.silverarmor = 100, u.bronzearmor = 7;
    u.goldarmorrandom = 1, u.silverarmorrandom = 1, u.bronzearmorrandom = 1;
    u.goldarmordie = 2, u.silverarmordie = 12, u.bronzearmordie = 20;
    u.fluffy = 11 * n, u.confusion = -4, u.anger = 99, u.value = 1000 + n, u.side = n % 3, u.picture = n - 1;
    return u;
}

struct MapCase {
    const char* what;
    int selected;
    int spots, paths;
    int cursorspot;  // where a cursor far out lands after loading: the end of the last path, on the map
};
const MapCase kMaps[] = {
    {"the default map", 0, 10, 4, 10},
    {"a mission", 2, 14, 6, 13},
    {"a mission with more paths than spots", 1, 3, 5, 3},
};

void ingame(Game& g, const MapCase& c) {
    Battlefield& bf = g.bf;
    g.missions.missioncount = 2;
    g.missions.selectedmission = c.selected;
    if (c.selected) g.missions.missions[c.selected] = {"Bridge", "A long bridge.", 1, "/game/Missions/Bridge"};
    bf.maxspots = c.spots, bf.pathcount = c.paths;
    const char* names[] = {"", "North", "East", "South", "West"};
    for (int p = 1; p <= std::max(c.spots, c.paths); ++p) {
        bf.pathspots[p] = c.selected ? c.spots - (p + 1) % 3 : 10;  // missions have shorter paths
        bf.pathname[p] = c.selected ? "Lane " + std::to_string(p) : p <= 4 ? names[p] : "";
        for (int s = 1; s <= c.spots; ++s) {
            double amount = s < 10 ? 2 + 3 * ((s - 1) / 3) : 0;
            (s % 3 == 1 ? bf.fluffytile : s % 3 == 2 ? bf.confusiontile : bf.angertile)[p][s] = amount;
        }
    }
    g.units.unitcount = 3;
    for (int n = 1; n <= 3; ++n) g.units.unittypes[n] = sampleunit(n);
    struct Unit {
        int path, spot, type, side;
        double health, attack, move;
    };
    const Unit units[] = {
        {1, 1, 1, 0, 25, 1.0 / 3, 0}, {2, 3, 2, 1, 12.5, 0.7, 2.0 / 3}, {c.paths, c.spots, 3, 1, 99, 0.1 + 0.2, 1e-7}};
    for (const auto& u : units) {
        bf.occupant[u.path][u.spot] = u.type, bf.occupantside[u.path][u.spot] = u.side;
        bf.occupanthealth[u.path][u.spot] = u.health;
        bf.attackcharge[u.path][u.spot] = u.attack, bf.movecharge[u.path][u.spot] = u.move;
    }
    bf.spotspare[1][2] = DataValue::of(-2.5);
    bf.spotspare[2][1] = DataValue::of_text("old note");
    bf.spawncharge = 0.1 + 0.2, bf.spawnrate = 0.75, bf.enemiesleft = 1000000, bf.uniquemode = 1;
    bf.fluffypoints = 70.25, bf.confusionpoints = -3, bf.angerpoints = 1e15, bf.turn = 12;
    bf.List5 = {"Turn 12.", "At North, spot 3, a goblin strikes.", ""};
    bf.List6 = {"/sounds/turn.mp3", "/game/Units/Goblin/attack2.mp3", "/sounds/none.mp3"};
}

// A game the loaded file must replace: other values everywhere, a scanned unit table with phrases.
void othergame(Game& g, int selected) {
    g.missions.missioncount = 2;
    g.missions.selectedmission = selected;
    for (int p = 1; p <= kMaxPaths; ++p) g.bf.pathname[p] = "Old " + std::to_string(p), g.bf.pathspots[p] = 7;
    g.bf.maxspots = 7, g.bf.pathcount = 2;
    g.bf.List5 = {"stale"}, g.bf.List6 = {"stale.mp3"};
    g.units.unitcount = 4;
    for (int n = 1; n <= 4; ++n) {
        g.units.unittypes[n].minrange = n;
        g.units.unittypes[n].attackphrases.items = {{"[1]", "$n bites $t"}};
    }
    g.cursor = {140, 30};
    // Units of the game being replaced: off the loaded maps, and one that reached the base.
    g.bf.occupant[kMaxPaths][kMaxSpots] = 2, g.bf.occupanthealth[kMaxPaths][kMaxSpots] = 5;
    g.bf.occupant[1][0] = 3, g.bf.occupantside[1][0] = 1;
    g.bf.List3 = {"2", "3"};
    g.bf.List1 = {"Beginning turn 4."}, g.bf.List4 = {"/sounds/x.mp3"};
}

TEST(SavedGame, RoundTripCarriesEveryValueOfTheLayout) {
    for (const auto& c : kMaps) {
        SCOPED_TRACE(c.what);
        Table from, to;
        ingame(from.g, c);
        std::string file = from.path("game one");
        EXPECT_TRUE(savegame(from.g, file));
        EXPECT_EQ(from.said(), kSaved);

        othergame(to.g, c.selected);
        EXPECT_TRUE(loadgame(to.g, file));
        EXPECT_EQ(to.said(), kLoaded);
        EXPECT_TRUE(to.g.screen.whole);  // the loaded battlefield is to be drawn
        EXPECT_EQ(carried(to.g), carried(from.g));
        EXPECT_EQ(to.g.bf.List5, from.g.bf.List5);
        EXPECT_EQ(to.g.bf.List6, from.g.bf.List6);
        // What the file does not carry stays from the unit scan; the cursor stays on the map.
        EXPECT_EQ(to.g.units.unittypes[2].minrange, 2);
        EXPECT_EQ(to.g.units.unittypes[2].attackphrases.items[0].text, "$n bites $t");
        // Nothing of the replaced game's army stays behind.
        EXPECT_EQ(to.g.bf.occupant[kMaxPaths][kMaxSpots], 0);
        EXPECT_EQ(to.g.bf.occupanthealth[kMaxPaths][kMaxSpots], 0);
        EXPECT_EQ(to.g.bf.occupant[1][0], 0);
        EXPECT_TRUE(to.g.bf.List3.empty());
        EXPECT_TRUE(to.g.bf.List1.empty());
        EXPECT_TRUE(to.g.bf.List4.empty());
        EXPECT_EQ(to.g.cursor.cursorpath, c.paths);
        EXPECT_EQ(to.g.cursor.cursorspot, c.cursorspot);
        // pathspots and pathname travel by spot index: entries of paths beyond maxspots are kept.
        for (int p = c.spots + 1; p <= c.paths; ++p) EXPECT_EQ(to.g.bf.pathname[p], "Old " + std::to_string(p));
        // The default map is no entry of the mission list: nothing from the file lands in entry 0.
        if (c.selected == 0) {
            EXPECT_EQ(to.g.missions.missions[0].missionfolder, "");
        }
    }
}

// Loading selects the file's mission and never writes it over another mission's entry: a later game
// on that entry would otherwise lay the wrong map, or none.
TEST(SavedGame, LoadingSelectsTheSavedMissionWithoutOverwritingAnother) {
    struct Case {
        const char* what;
        int saved_on;  // 0 the default map, else the mission of kMaps
        const char* saved_folder;
        int want_selected;
    };
    const Case cases[] = {
        {"a default-map game selects the default map", 0, "", 0},
        {"a listed mission is found by its folder, wherever the game now lies", 2, "/elsewhere/Missions/BRIDGE", 2},
        {"a mission no longer installed goes past the list", 2, "/game/Missions/Gone", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table from, to;
        ingame(from.g, kMaps[c.saved_on ? 1 : 0]);
        if (c.saved_on) from.g.missions.missions[c.saved_on].missionfolder = c.saved_folder;
        savegame(from.g, from.path("save"));

        othergame(to.g, 1);
        to.g.missions.missions[1] = {"Ford", "Two lanes.", 0, "/game/Missions/Ford"};
        to.g.missions.missions[2] = {"Bridge", "A long bridge.", 1, "/game/Missions/Bridge"};
        loadgame(to.g, from.path("save"));
        ASSERT_EQ(to.said(), kLoaded);
        EXPECT_EQ(to.g.missions.selectedmission, c.want_selected);
        EXPECT_EQ(to.g.missions.missions[1].missionfolder, "/game/Missions/Ford");
        EXPECT_EQ(to.g.missions.missions[1].missionname, "Ford");
        EXPECT_EQ(to.g.missions.missioncount, 2);
        if (c.want_selected) {
            EXPECT_EQ(to.g.missions.missions[c.want_selected].missionfolder, c.saved_folder);
            // Saved again, the file keeps its mission.
            savegame(to.g, to.path("again"));
            EXPECT_EQ(readbytes(to.path("again")), readbytes(from.path("save")));
        }
    }
}

TEST(SavedGame, WritesTheLayoutByteForByte) {
    Table t;
    smallgame(t.g);
    savegame(t.g, t.path("small"));
    EXPECT_EQ(readbytes(t.path("small")), readbytes(kFixture));

    Table back;
    back.g.missions.selectedmission = 1;
    loadgame(back.g, kFixture);
    EXPECT_EQ(back.said(), kLoaded);
    EXPECT_EQ(carried(back.g), carried(t.g));
}

TEST(SavedGame, LargestMapLoadsAndOneMoreSpotOrTypeIsRefused) {
    Table t;
    Battlefield& bf = t.g.bf;
    bf.maxspots = kMaxSpots, bf.pathcount = kMaxPaths;
    t.g.units.unitcount = kMaxUnits;
    // Every type acts once a turn: a full field of the sample's fast types would be more work for one
    // turn than a saved game may hold.
    for (int n = 1; n <= kMaxUnits; ++n) t.g.units.unittypes[n] = sampleunit(n), t.g.units.unittypes[n].rof = 1;
    for (int p = 1; p <= kMaxPaths; ++p)
        for (int s = 1; s <= kMaxSpots; ++s) bf.occupant[p][s] = (p * s) % kMaxUnits + 1, bf.occupanthealth[p][s] = s;
    savegame(t.g, t.path("largest"));
    Table back;
    loadgame(back.g, t.path("largest"));
    ASSERT_EQ(back.said(), kLoaded);
    EXPECT_EQ(back.state(), t.state());

    auto lines = splitlines(readbytes(t.path("largest")));
    const size_t spotblock = 2 + 9 * kMaxPaths, firstspot = 7, lastspot = firstspot + (kMaxSpots - 1) * spotblock;
    auto morespots = lines;
    morespots[5] = dataline(kMaxSpots + 1);
    morespots.insert(morespots.begin() + lastspot + spotblock, lines.begin() + lastspot,
                     lines.begin() + lastspot + spotblock);
    const size_t unitcountline = firstspot + kMaxSpots * spotblock + 4;
    auto moretypes = lines;
    moretypes[unitcountline] = dataline(kMaxUnits + 1);
    moretypes.insert(moretypes.begin() + unitcountline + 1, lines.begin() + unitcountline + 1,
                     lines.begin() + unitcountline + 40);
    for (const auto* damaged : {&morespots, &moretypes}) {
        writefile(t.path("too big"), *damaged);
        auto before = back.state();
        loadgame(back.g, t.path("too big"));
        EXPECT_EQ(back.said(), kLoadError);
        EXPECT_EQ(back.state(), before);
    }
}

TEST(SavedGame, EmptyReportIsOneZeroLine) {
    Table t;
    smallgame(t.g);
    t.g.bf.List5.clear(), t.g.bf.List6.clear();
    savegame(t.g, t.path("quiet"));
    auto lines = splitlines(readbytes(t.path("quiet")));
    ASSERT_EQ(lines.size(), 96u);
    EXPECT_EQ(lines.back(), " 0 ");

    Table back;
    back.g.bf.List5 = {"stale"}, back.g.bf.List6 = {"stale.mp3"};
    loadgame(back.g, t.path("quiet"));
    EXPECT_EQ(back.said(), kLoaded);
    EXPECT_TRUE(back.g.bf.List5.empty());
    EXPECT_TRUE(back.g.bf.List6.empty());
}

TEST(SavedGame, EarlierVersionsAreRefusedWithTheirBoxAndChangeNothing) {
    auto fixture = splitlines(readbytes(kFixture));
    for (const char* old : {"0.7 beta", "0.6 beta", "0.5 beta", "0.4 beta"}) {
        SCOPED_TRACE(old);
        Table t;
        ingame(t.g, kMaps[0]);
        auto before = t.state();
        auto lines = fixture;
        lines[0] = old;
        writefile(t.path("old"), lines);
        EXPECT_FALSE(loadgame(t.g, t.path("old")));
        EXPECT_TRUE(t.heard(kIncompatible));
        EXPECT_FALSE(t.heard(kLoaded));
        EXPECT_EQ(t.state(), before);

        savegame(t.g, t.path("old"));
        EXPECT_EQ(t.said(), kSaved);
        EXPECT_EQ(splitlines(readbytes(t.path("old"))), before);
    }
}

TEST(SavedGame, FirstLineOtherThanARefusedVersionIsReadWithTheLayout) {
    auto lines = splitlines(readbytes(kFixture));
    lines[0] = "0.9 gamma";
    Table t;
    writefile(t.path("newer"), lines);
    loadgame(t.g, t.path("newer"));
    EXPECT_EQ(t.said(), kLoaded);
    EXPECT_EQ(t.g.bf.pathname[2], "Lower");
}

// Every way a file can fail leaves the game in progress exactly as it was, and the load reports it failed.
void expectrefused(Table& t, const std::vector<std::string>& file, const std::string& what) {
    SCOPED_TRACE(what);
    auto before = t.state();
    writefile(t.path("damaged"), file);
    EXPECT_FALSE(loadgame(t.g, t.path("damaged")));
    EXPECT_EQ(t.said(), kLoadError);
    EXPECT_EQ(t.state(), before);
}

TEST(SavedGame, FileCutShortAfterAnyLineChangesNothing) {
    auto lines = splitlines(readbytes(kFixture));
    Table t;
    ingame(t.g, kMaps[1]);
    for (size_t keep = 0; keep < lines.size(); ++keep)
        expectrefused(t, std::vector<std::string>(lines.begin(), lines.begin() + keep),
                      std::to_string(keep) + " lines");
}

TEST(SavedGame, DamagedValuesChangeNothing) {
    // Line numbers of the fixture (from 0): 5 maxspots, 6 pathcount, 9 the first occupant, 38 the
    // occupant of path 2 spot 2, 51 unitcount, 62 the type's health, 65 its kind, 95 the report count.
    struct Damage {
        size_t line;
        std::string value;
        const char* what;
    };
    const Damage cases[] = {
        {5, "", "maxspots never set"},
        {5, "two", "maxspots as text"},
        {6, " 1.5 ", "a fractional pathcount"},
        {6, " 36 ", "more paths than the table holds"},
        {38, " 2 ", "an occupant beyond the file's unit types"},
        {9, "-1 ", "a negative occupant"},
        {51, "-1 ", "a negative unitcount"},
        {65, " " + std::to_string(kKindCount) + " ", "a kind that does not exist"},
        {65, " 1E+10 ", "a kind too large for its field"},
        {62, " many ", "health as text"},
        {95, " 3 ", "a report count beyond the lines that follow"},
        {90, " 555 ", "a picture beyond the strip's slots"},
        {90, "-2 ", "a picture below none"},
        {52, std::string(kMaxNameBytes + 1, 'n'), "a unit name longer than a unit file may give"},
        {53, std::string(kMaxTextBytes + 1, 'd'), "a description longer than a unit file may give"},
        {54, "/game/Units/" + std::string(kMaxTextBytes, 'f'), "a unit folder longer than any"},
        {8, std::string(kMaxNameBytes + 1, 'p'), "a path name longer than a mission file may give"},
        {1, std::string(kMaxNameBytes + 1, 'm'), "a mission name longer than a mission file may give"},
        {12, " 1.5 ", "an attackcharge above what a turn leaves"},
        {12, "-0.25 ", "a negative attackcharge"},
    };
    auto lines = splitlines(readbytes(kFixture));
    Table t;
    ingame(t.g, kMaps[0]);
    for (const auto& c : cases) {
        auto damaged = lines;
        damaged[c.line] = c.value;
        expectrefused(t, damaged, c.what);
    }
    expectrefused(t, {"name=Goblin", "health=20", "range=1-3", "rof=1", "gold attack=4r6"}, "a unit file");

    auto before = t.state();
    loadgame(t.g, t.path("no such file"));
    EXPECT_EQ(t.said(), kLoadError);
    EXPECT_EQ(t.state(), before);
}

// Loading reads what the layout reads: what follows the last report pair is no part of the game, an
// empty count is 0 as in every number line, and the count says how many pairs belong to the report.
TEST(SavedGame, ReadsWhatTheLayoutReadsAndNothingAfterIt) {
    const auto fixture = splitlines(readbytes(kFixture));
    struct Case {
        const char* what;
        std::vector<std::string> file;
        std::vector<std::string> report;
    };
    auto with = [&](auto change) {
        auto lines = fixture;
        change(lines);
        return lines;
    };
    const std::vector<std::string> both = {"At Upper, spot 2, Fen troll strikes.", "Fen troll dies."};
    const Case cases[] = {
        {"a blank line after the last pair", with([](auto& l) { l.push_back(""); }), both},
        {"a note after the last pair", with([](auto& l) { l.push_back("Saved before the troll came."); }), both},
        {"a report count short of the pairs that follow",
         with([](auto& l) { l[95] = " 1 "; }),
         {"At Upper, spot 2, Fen troll strikes."}},
        {"an empty report count", with([](auto& l) { l[95] = ""; }), {}},
        {"names and texts as long as content files may give them", with([](auto& l) {
             l[52] = std::string(kMaxNameBytes, 'n'), l[8] = std::string(kMaxNameBytes, 'p');
             l[53] = std::string(kMaxTextBytes, 'd');
         }),
         both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        t.g.missions.selectedmission = 1;
        writefile(t.path("extra"), c.file);
        loadgame(t.g, t.path("extra"));
        ASSERT_EQ(t.said(), kLoaded);
        EXPECT_EQ(t.g.bf.List5, c.report);
        EXPECT_EQ(t.g.bf.List6.size(), c.report.size());
        EXPECT_EQ(t.g.bf.turn, 3);
    }
}

// The game counts on from a loaded turn, and adds the ends of a loaded roll: the largest whole numbers
// a file may hold stay defined there (the sanitizer build stops on any overflow).
TEST(SavedGame, LargestWholeNumbersCountOnWithoutOverflow) {
    auto lines = splitlines(readbytes(kFixture));
    lines[94] = " 2147483647 ";  // turn
    lines[76] = " 2147483647 ";  // silver armor, rolled with a die of 3
    Table t;
    writefile(t.path("late"), lines);
    loadgame(t.g, t.path("late"));
    ASSERT_EQ(t.said(), kLoaded);
    endturn(t.g);
    EXPECT_EQ(t.g.bf.List1.front(), "Beginning turn 2147483647.");
    EXPECT_EQ(t.g.bf.List1.back(), "End of turn 2147483647.");
    EXPECT_EQ(t.g.bf.turn, INT_MAX);
    EXPECT_THAT(healthtext(t.g.units.unittypes[1]),
                ::testing::HasSubstr("between 2147483648% and 2147483650% silver defense"));
}

// The largest field, every spot an economy defender: charges as a turn leaves them load and the next
// turn works once per unit; a charge beyond that (the file of 1E+300 that made one turn endless) is
// refused with the rest of the file.
TEST(SavedGame, ChargesBeyondWhatATurnLeavesAreRefused) {
    Table t;
    Battlefield& bf = t.g.bf;
    bf.maxspots = kMaxSpots, bf.pathcount = kMaxPaths;
    t.g.units.unitcount = 1;
    UnitType& miller = t.g.units.unittypes[1];
    miller = sampleunit(1);
    miller.kind = kind::economy, miller.rof = 1, miller.name = "Miller";
    for (int p = 1; p <= kMaxPaths; ++p)
        for (int s = 1; s <= kMaxSpots; ++s)
            bf.occupant[p][s] = 1, bf.occupanthealth[p][s] = 10, bf.attackcharge[p][s] = kMostChargeLeft;
    bf.spawnrate = 1;
    savegame(t.g, t.path("full"));
    auto lines = splitlines(readbytes(t.path("full")));

    Table back;
    loadgame(back.g, t.path("full"));
    ASSERT_EQ(back.said(), kLoaded);
    endturn(back.g);
    EXPECT_EQ(std::count_if(back.g.bf.List1.begin(), back.g.bf.List1.end(),
                            [](const std::string& l) { return l.find("Miller has worked") != std::string::npos; }),
              kMaxPaths * kMaxSpots);

    const size_t firstspot = 7, spotblock = 2 + 9 * kMaxPaths;
    for (size_t i = 0; i < kMaxSpots; ++i)
        for (size_t j = 0; j < kMaxPaths; ++j) lines[firstspot + i * spotblock + 2 + 9 * j + 3] = " 1E+300 ";
    expectrefused(back, lines, "every charge 1E+300");
}

// Charges within bounds, but rates or names that would make the next turn run on: the loaded field may
// write at most kMostReportOfALoadedTurn of report in its next turn, all units together.
TEST(SavedGame, AFieldWhoseNextTurnWouldRunOnIsRefused) {
    struct Case {
        const char* what;
        int units;
        int kind;
        double rof;
        int range;
        bool loads;
        size_t namelength = 6;
    };
    const Case cases[] = {
        {"a full field of workers at rof 1", kMaxPaths * kMaxSpots, kind::economy, 1, 1, true},
        {"one worker at rof 0.0001", 1, kind::economy, 0.0001, 1, true},
        {"a full field of workers at rof 0.0001", kMaxPaths * kMaxSpots, kind::economy, 0.0001, 1, false},
        {"two workers at rof 0.0001", 2, kind::economy, 0.0001, 1, true},
        {"six workers at rof 0.0001", 6, kind::economy, 0.0001, 1, false},
        {"a full field of workers with names of 1000 bytes", kMaxPaths * kMaxSpots, kind::economy, 1, 1, false, 1000},
        {"a full field of runaway charges", kMaxPaths * kMaxSpots, kind::economy, 1e-300, 1, false},
        {"piercing lancers reaching the whole path", 60, kind::piercing, 0.01, 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        Battlefield& bf = t.g.bf;
        bf.maxspots = kMaxSpots, bf.pathcount = kMaxPaths;
        t.g.units.unitcount = 1;
        UnitType& u = t.g.units.unittypes[1];
        u = sampleunit(1);
        u.kind = c.kind, u.rof = c.rof, u.range = c.range, u.name = std::string(c.namelength, 'n');
        for (int n = 0; n < c.units; ++n) {
            int p = n % kMaxPaths + 1, s = n / kMaxPaths + 1;
            bf.occupant[p][s] = 1, bf.occupanthealth[p][s] = 10;
        }
        savegame(t.g, t.path("fast"));
        Table back;
        loadgame(back.g, t.path("fast"));
        EXPECT_EQ(back.said(), c.loads ? kLoaded : kLoadError);
    }
}

// The layout carries pathspots and pathname once per spot; a mission with more paths than spots gets
// the rest from its own file when it is installed, and never an entry beyond the field.
TEST(SavedGame, PathsBeyondTheSpotsComeFromTheMissionAndStayOnTheField) {
    struct Case {
        const char* what;
        bool installed;
        const char* name5;  // path 5 after loading
    };
    const Case cases[] = {
        {"the mission is installed", true, "Rippon Tor"},
        {"the mission is gone", false, "Old 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table from, to;
        ingame(from.g, kMaps[2]);     // 5 paths of 3 spots on the mission Bridge
        from.g.bf.pathspots[1] = 10;  // a path the mission left at 10 spots, beyond the longest
        savegame(from.g, from.path("tors"));
        othergame(to.g, 1);
        to.g.missions.missioncount = 1;
        if (c.installed) {
            to.g.missions.missions[1] = {"Bridge", "", 0, to.folder.path() + "\\Missions\\Bridge"};
            to.folder.write("Missions/Bridge/mission.txt",
                            "name=Bridge\r\n1=Lane 1\r\n1 spots=3\r\n2=Lane 2\r\n2 spots=3\r\n3=Lane 3\r\n3 spots=3"
                            "\r\n4=Hound Tor\r\n4 spots=2\r\n5=Rippon Tor\r\n5 spots=3\r\n");
        }
        loadgame(to.g, from.path("tors"));
        ASSERT_EQ(to.said(), kLoaded);
        const Battlefield& bf = to.g.bf;
        EXPECT_EQ(bf.pathname[5], c.name5);
        for (int p = 1; p <= 5; ++p) {
            SCOPED_TRACE(p);
            EXPECT_GE(bf.pathspots[p], 1);
            EXPECT_LE(bf.pathspots[p], 3);
        }
        if (c.installed) {
            EXPECT_EQ(bf.pathspots[4], 2);
        }

        // An invader drawn for path 5 enters on the field, where the turn reaches it.
        to.g.bf.occupant[5][3] = 0;
        to.g.bf.enemiesleft = 0, to.g.bf.uniquemode = 0;
        to.g.bf.List3 = {"1"};
        to.fake.rnd.values.assign({0.9});
        arrivals(to.g);
        EXPECT_EQ(to.g.bf.occupant[5][3], 1);
        EXPECT_THAT(to.g.bf.List1.at(0), ::testing::HasSubstr(std::string("at ") + c.name5 + ", spot 3."));
    }
}

// A save made in one program folder and loaded in another, where the game was moved or copied: the unit
// folders of the old one are taken from this one when they are installed here. A folder outside this
// game's content folders is never used: a file could name any folder of the machine.
TEST(SavedGame, UnitFoldersOfAMovedProgramFolderAreFoundHere) {
    Table from, to;
    ingame(from.g, kMaps[0]);
    to.folder.write("Units/CurlewRider/unit.txt", "name=Curlew Rider\r\n");
    const std::string here = to.folder.path() + "\\Units\\";
    struct Case {
        std::string saved, loaded;
    };
    const Case cases[] = {
        {"/home/ann/g2\\Units\\CurlewRider", here + "CurlewRider"},
        {"C:\\Games\\g2\\units\\CurlewRider", here + "CurlewRider"},
        {"/home/ann/g2\\Units\\Gone", here + "Gone"},     // not installed here: silent, not the old folder
        {"/home/ann/CurlewRider", here + "CurlewRider"},  // under no Units folder: the type of its name
        {here + "CurlewRider", here + "CurlewRider"},     // already here
        {here + "Uninstalled", here + "Uninstalled"},     // here, only not installed: silent
        {"/game/Units/Troll", "/game/Units/Troll"},       // in the other content folder
        {"/etc", here + "etc"},
        {"..\\..\\..\\etc", here + "etc"},
        {here + "CurlewRider\\..\\..\\..\\etc", here + "etc"},
        {"/game/Units/..\\..\\etc", here + "etc"},
        {here + "..\\..", here},
        {"/", here},
    };
    from.g.units.unitcount = static_cast<int>(std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        from.g.units.unittypes[k + 1] = sampleunit(static_cast<int>(k + 1));
        from.g.units.unittypes[k + 1].folder = cases[k].saved;
    }
    savegame(from.g, from.path("moved"));
    loadgame(to.g, from.path("moved"));
    ASSERT_EQ(to.said(), kLoaded);
    for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(to.g.units.unittypes[k + 1].folder, cases[k].loaded);
    to.fake.rnd.values.assign({0.0});
    EXPECT_EQ(unitsound(to.g, 1, "\\move"), to.folder.path() + "\\Units\\CurlewRider\\move1.mp3");
}

TEST(SavedGame, NeverSetNumbersReadAsZeroAndSpotspareKeepsItsKind) {
    auto lines = splitlines(readbytes(kFixture));
    lines[9] = "";   // the first occupant
    lines[11] = "";  // its health
    lines[94] = "";  // turn
    Table t;
    writefile(t.path("sparse"), lines);
    loadgame(t.g, t.path("sparse"));
    ASSERT_EQ(t.said(), kLoaded);
    EXPECT_EQ(t.g.bf.occupant[1][1], 0);
    EXPECT_EQ(t.g.bf.occupanthealth[1][1], 0);
    EXPECT_EQ(t.g.bf.turn, 0);
    EXPECT_EQ(t.g.bf.spotspare[1][1], DataValue{});
    EXPECT_EQ(t.g.bf.spotspare[1][2], DataValue::of(4));
    EXPECT_EQ(t.g.bf.spotspare[2][2], DataValue::of_text("kept"));
}

TEST(SavedGame, FailedSaveSaysSoAndASaveAfterItWorks) {
    Table t;
    smallgame(t.g);
    t.folder.write("afile", "not a folder");
    for (const char* bad : {"afile/game", "no such folder/game"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(savegame(t.g, t.path(bad)));
        EXPECT_EQ(t.said(), kSaveError);
    }
    EXPECT_EQ(*t.fake.fs.list_files(t.folder.path()), std::vector<std::string>{"afile"});
    savegame(t.g, t.path("game"));
    EXPECT_EQ(t.said(), kSaved);
    EXPECT_EQ(readbytes(t.path("game")), readbytes(kFixture));
}

TEST(SavedGame, FailedSaveLeavesTheEarlierFileWholeAndNoTemporaryFile) {
    for (bool rename_fails : {false, true}) {
        SCOPED_TRACE(rename_fails ? "rename fails" : "writing fails");
        Table t;
        smallgame(t.g);
        t.folder.write("game", "an earlier save\r\n");
        t.folder.write("game.saving", "0.8 beta\r\nFord\r\n");  // a save cut off by a crash
        t.fake.flaky.fail_write = !rename_fails;
        t.fake.flaky.fail_rename = rename_fails;
        EXPECT_FALSE(savegame(t.g, t.path("game")));
        EXPECT_EQ(t.said(), kSaveError);
        EXPECT_EQ(t.folder.read("game"), "an earlier save\r\n");
        EXPECT_EQ(*t.fake.fs.list_files(t.folder.path()), std::vector<std::string>{"game"});

        t.fake.flaky.fail_write = t.fake.flaky.fail_rename = false;
        savegame(t.g, t.path("game"));
        EXPECT_EQ(t.said(), kSaved);
        EXPECT_EQ(readbytes(t.path("game")), readbytes(kFixture));
        EXPECT_EQ(*t.fake.fs.list_files(t.folder.path()), std::vector<std::string>{"game"});
    }
}

// Saves cut off by a crash leave their temporary files: however many, they never stop the next save of
// that name, which cleans them all up; other names' files stay.
TEST(SavedGame, TemporaryFilesOfSavesCutOffAreReusedAndCleanedUp) {
    Table t;
    smallgame(t.g);
    t.folder.write("slot", "an earlier save\r\n");
    t.folder.write("slot.saving", "0.8 beta\r\nFord\r\n");
    for (int n = 1; n <= 99; ++n) t.folder.write("slot.saving" + std::to_string(n), "0.8 beta\r\n");
    t.folder.write("slot2.saving", "another name's\r\n");
    t.folder.write("slot.savings", "a saved game\r\n");
    savegame(t.g, t.path("slot"));
    EXPECT_EQ(t.said(), kSaved);
    EXPECT_EQ(readbytes(t.path("slot")), readbytes(kFixture));
    EXPECT_EQ(*t.fake.fs.list_files(t.folder.path()),
              (std::vector<std::string>{"slot", "slot.savings", "slot2.saving"}));

    struct Name {
        const char* name;
        bool temporary;
    };
    const Name names[] = {{"slot.saving", true},   {"slot.saving1", true},    {"slot.saving99", true},
                          {"Slot.SAVING", true},   {"slot.saving100", false}, {"slot.saving01", false},
                          {"slot.savings", false}, {".saving", false},        {"slot", false},
                          {"saving", false}};
    for (const auto& n : names) EXPECT_EQ(istemporarysave(n.name), n.temporary) << n.name;
}

}  // namespace
}  // namespace gm
