// The unit and mission loaders over real folders, and a new game through startusout.
#ifdef _WIN32
#include <windows.h>
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/missionfile.h"
#include "content/unitfile.h"
#include "tests/support/fixture.h"

namespace gm {
namespace {

const char* const kValid =
    "name=Pikeman\r\nhealth=50\r\nrange=1\r\nrof=1\r\nspeed=1\r\ngold attack=10\r\n"
    "fluffy=50\r\nconfusion=30\r\nanger=20\r\n";

std::string unit(const std::string& name) { return std::string(kValid) + "name=" + name + "\r\n"; }

// A 24-bit picture of one colour, the size of a strip slot or as given.
std::string bmp(Rgb c, int w = 64, int h = 64) {
    int row = (w * 3 + 3) & ~3;
    std::string d(54 + static_cast<size_t>(row) * h, '\0');
    auto put32 = [&](size_t o, uint32_t v) {
        for (int i = 0; i < 4; ++i) d[o + i] = static_cast<char>(v >> (8 * i));
    };
    d[0] = 'B', d[1] = 'M';
    put32(2, static_cast<uint32_t>(d.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    d[26] = 1, d[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t o = 54 + static_cast<size_t>(y) * row + x * 3;
            d[o] = static_cast<char>(c.b), d[o + 1] = static_cast<char>(c.g), d[o + 2] = static_cast<char>(c.r);
        }
    return d;
}

struct Loaders : ::testing::Test, test::GameFixture {
    Loaders() { give_voice(); }
    std::string stored(const std::string& rest) { return fake.fs.content_folders().front() + rest; }
    std::vector<std::string> problems;
    ProblemReport collect() {
        return [this](const ContentProblem& p) { problems.push_back(p.error.message); };
    }
};

TEST_F(Loaders, FaultyFilesAreEachReportedAndTheScanGoesOn) {
    folder.write("Units/a/unit.txt", "");
    folder.write("Units/b/UNIT.TXT", "name=Broken\r\nhealth=lots\r\n");
    folder.write("Units/c/unit.txt", unit("Knight"));
    folder.write("Units/d/readme.txt", "no unit here");
    folder.write("Units/e/unit.txt", std::string(kValid) +
                                         "name=\xC9p\xE9"
                                         "e\r\n");  // Windows-1252
    g.units.unittypes[1].picture = 5;               // what an earlier load left in the slot
    g.units.unitcount = 0;
    EXPECT_EQ(loadunits(g), (std::vector<std::string>{"Health error while loading the character a.",
                                                      "Unknown error while loading the character Broken."}));
    EXPECT_TRUE(spoken().empty()) << "the caller shows them";
    ASSERT_EQ(g.units.unitcount, 2);
    const UnitType& k = g.units.unittypes[1];
    EXPECT_EQ(k.name, "Knight");
    EXPECT_EQ(k.folder, stored("\\Units\\c"));
    EXPECT_EQ(k.value, 12);
    EXPECT_EQ(k.fluffy, 6);
    EXPECT_EQ(k.confusion, 3);
    EXPECT_EQ(k.anger, 2);
    EXPECT_EQ(k.picture, -1);
    EXPECT_EQ(g.units.unittypes[2].name, "Épée");
}

// An author with hundreds of folders hears which one failed: a type or mission without a name (yet)
// is named by its folder.
TEST_F(Loaders, AFileWithoutANameIsNamedByItsFolder) {
    folder.write("Units/Early/unit.txt", "health=lots\r\nname=Late\r\n");
    folder.write("Units/Empty/unit.txt", "");
    folder.write("Units/Known/unit.txt", "name=Mossback\r\nhealth=lots\r\n");
#ifdef _WIN32  // (symbolic links need rights there: a file held open by another without sharing it)
    folder.write("Units/Lost/unit.txt", "name=Found\r\n");
    const std::wstring held = std::filesystem::path(folder.path() + "/Units/Lost/unit.txt").wstring();
    HANDLE holder = ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
#else
    std::filesystem::create_directories(folder.path() + "/Units/Lost");
    std::filesystem::create_symlink(folder.path() + "/nowhere", folder.path() + "/Units/Lost/unit.txt");
#endif
    folder.write("Missions/Nameless/mission.txt", "36=Far\r\n");
    folder.write("Missions/Titled/mission.txt", "name=Sprawl\r\n36=Far\r\n");
    scanunits(g, collect());
    scanmissions(g, collect());
#ifdef _WIN32
    ::CloseHandle(holder);
#endif
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Unknown error while loading the character Early.",
                            "Health error while loading the character Empty.",
                            "Unknown error while loading the character Mossback.",
                            "Unknown error while loading the character Lost.",  // unit.txt cannot be read
                            "Unknown error while loading the mission Nameless.",
                            "Unknown error while loading the mission Sprawl.",
                        }));
}

// Every text field and every file has a limit far above real ones; beyond it the file is refused with
// the game's message for that file, and the types and missions within the limits load.
TEST_F(Loaders, TextsAndFilesBeyondTheirLimitsAreRefused) {
    const std::string name(kMaxNameBytes, 'n'), text(kMaxTextBytes, 't');
    folder.write("Units/AtLimits/unit.txt", std::string(kValid) + "name=" + name + "\r\ndescription=" + text +
                                                "\r\nattack phrase=" + text.substr(1) + "\r\n");
    folder.write("Units/LongName/unit.txt", std::string(kValid) + "name=" + name + "n\r\n");
    folder.write("Units/LongText/unit.txt", std::string(kValid) + "description=" + text + "t\r\n");
    folder.write("Units/LongPhrase/unit.txt", std::string(kValid) + "kill phrase=" + text + "\r\n");
    folder.write("Units/ManyLines/unit.txt", std::string(kValid) + std::string(kMaxContentFileLines, '\n'));
    folder.write("Units/Vast/unit.txt", std::string(kValid) + std::string(kMaxContentFileBytes, ' '));
    const std::string map = "1=Road\r\n1 spots=5\r\n";
    folder.write("Missions/AtLimits/mission.txt",
                 "name=" + name + "\r\ndescription=" + text + "\r\n1=" + name + "\r\n1 spots=5\r\n");
    folder.write("Missions/LongName/mission.txt", "name=" + name + "n\r\n" + map);
    folder.write("Missions/LongText/mission.txt", "name=Moor\r\ndescription=" + text + "t\r\n" + map);
    folder.write("Missions/LongPath/mission.txt", "name=Moor\r\n1=" + name + "n\r\n1 spots=5\r\n");
    folder.write("Missions/Vast/mission.txt", "name=Moor\r\n" + map + std::string(kMaxContentFileBytes, '\r'));
    scanunits(g, collect());
    scanmissions(g, collect());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Unknown error while loading the character Pikeman.",
                            "Unknown error while loading the character Pikeman.",
                            "Unknown error while loading the character Pikeman.",
                            "Unknown error while loading the character ManyLines.",
                            "Unknown error while loading the character Vast.",
                            "Unknown error while loading the mission LongName.",
                            "Unknown error while loading the mission Moor.",
                            "Unknown error while loading the mission Moor.",
                            "Unknown error while loading the mission Vast.",
                        }));
    ASSERT_EQ(g.units.unitcount, 1);
    EXPECT_EQ(g.units.unittypes[1].name, name);
    ASSERT_EQ(g.missions.missioncount, 1);
    EXPECT_EQ(g.missions.missions[1].missionname, name);
}

// Folders are numbered by their names without regard to letter case, ties by the exact bytes, so
// the same folders give the same type and mission numbers (which saved games keep) on every system.
TEST_F(Loaders, FoldersAreNumberedInNameOrderWithoutRegardToCase) {
#ifdef _WIN32  // one folder for names that differ only in letter case
    const std::vector<std::string> folders = {"Zebra", "Apple", "banana", "apple2", "_under"};
    const std::vector<std::string> order = {"Apple", "apple2", "banana", "Zebra", "_under"};
#else
    const std::vector<std::string> folders = {"Zebra", "apple", "Apple", "banana", "apple2", "_under"};
    const std::vector<std::string> order = {"Apple", "apple", "apple2", "banana", "Zebra", "_under"};
#endif
    for (const std::string& f : folders) {
        folder.write(std::string("Units/") + f + "/unit.txt", unit(f));
        folder.write(std::string("Missions/") + f + "/mission.txt", std::string("name=") + f + "\r\n");
    }
    scanunits(g, collect());
    scanmissions(g, collect());
    std::vector<std::string> units, missions;
    for (int t = 1; t <= g.units.unitcount; ++t) units.push_back(g.units.unittypes[t].name);
    for (int m = 1; m <= g.missions.missioncount; ++m) missions.push_back(g.missions.missions[m].missionname);
    EXPECT_EQ(units, order);
    EXPECT_EQ(missions, order);
}

// Old Mac editors end lines with a CR alone; such a file reads like any other.
TEST_F(Loaders, CrOnlyLineEndsReadLikeAnyOther) {
    std::string cronly = unit("CrOnly");
    for (size_t at = cronly.find("\r\n"); at != std::string::npos; at = cronly.find("\r\n", at))
        cronly.erase(at + 1, 1);
    folder.write("Units/CrOnly/unit.txt", cronly);
    folder.write("Missions/Mac/mission.txt", "name=Orchard\r1=Rows\r1 spots=7\r[2,1]f=4\r");
    scanunits(g, collect());
    scanmissions(g, collect());
    EXPECT_EQ(problems, std::vector<std::string>{});
    ASSERT_EQ(g.units.unitcount, 1);
    EXPECT_EQ(g.units.unittypes[1].name, "CrOnly");
    EXPECT_EQ(g.units.unittypes[1].health, 50);
    ASSERT_EQ(g.missions.missioncount, 1);
    EXPECT_EQ(g.missions.missions[1].missionname, "Orchard");
    loadmission(g, 1);
    EXPECT_EQ(g.bf.pathname[1], "Rows");
    EXPECT_EQ(g.bf.maxspots, 7);
    EXPECT_EQ(g.bf.fluffytile[1][2], 4);
}

// The counts from one listing equal the rule of testing every family's numbers 1..100 one by one.
TEST_F(Loaders, SoundCountsEqualTheFileByFileRule) {
    const char* names[] = {"attack1.mp3",    "Attack3.MP3", "placed100.mp3", "placed101.mp3",
                           "move05.mp3",     "hurt2.wav",   "KILLED1.mp3",   "selected7.mp3",
                           "selected10.Mp3", "invade0.mp3", "invade.mp3",    "hurt 4.mp3"};
    folder.write("Units/u/unit.txt", unit("Choir"));
    for (const char* n : names) folder.write(std::string("Units/u/") + n, "");
    std::filesystem::create_directories(folder.path() + "/Units/u/move9.mp3");  // a folder, not a sound
    EXPECT_EQ(loadunits(g), std::vector<std::string>{});
    ASSERT_EQ(g.units.unitcount, 1);
    const UnitType& u = g.units.unittypes[1];

    struct Family {
        const char* word;
        int count;
    };
    const Family families[] = {{"placed", u.placedsounds}, {"selected", u.selectedsounds}, {"attack", u.attacksounds},
                               {"invade", u.invadesounds}, {"hurt", u.hurtsounds},         {"killed", u.killedsounds},
                               {"move", u.movesounds}};
    for (const auto& f : families) {
        int expected = 0;
        for (int k = 1; k <= 100; ++k)
            if (fake.fs.exists(u.folder + "\\" + f.word + std::to_string(k) + ".mp3")) expected = k;
        EXPECT_EQ(f.count, expected) << f.word;
    }
    EXPECT_EQ(u.placedsounds, 100);
    EXPECT_EQ(u.attacksounds, 3);
    EXPECT_EQ(u.selectedsounds, 10);
}

TEST_F(Loaders, PicturesFillTheStripSlotBySlot) {
    const Rgb red{200, 0, 0}, blue{0, 0, 200};
    folder.write("Units/a/unit.txt", unit("Red"));
    folder.write("Units/a/Pic.bmp", bmp(red, 80, 70));  // only its 64 x 64 corner is taken
    folder.write("Units/b/unit.txt", unit("Plain"));
    folder.write("Units/c/unit.txt", unit("Blue"));
    folder.write("Units/c/pic.bmp", bmp(blue));
    folder.write("Units/d/unit.txt", unit("Smudge"));
    folder.write("Units/d/pic.bmp", "not a picture");

    for (int game = 0; game < 2; ++game) {  // a second load pastes into the same slots again
        fake.transcript.clear();
        g.units.unitcount = 0;
        EXPECT_EQ(loadunits(g), std::vector<std::string>{"Unknown error while loading the character Smudge."});
        ASSERT_EQ(g.units.unitcount, 4);
        EXPECT_EQ(g.units.unittypes[1].picture, 0);
        EXPECT_EQ(g.units.unittypes[2].picture, -1);
        EXPECT_EQ(g.units.unittypes[3].picture, 1);
        EXPECT_EQ(g.units.unittypes[4].picture, 2);  // kept, its slot blank
        const auto& strip = fake.canv.pictures.at(g.units.strip);
        EXPECT_EQ(strip.w, 192);
        EXPECT_EQ(strip.h, 64);
        auto at = [&](int x, int y) { return strip.px[static_cast<size_t>(y) * strip.w + x]; };
        EXPECT_EQ(at(0, 0), red);
        EXPECT_EQ(at(63, 63), red);
        EXPECT_EQ(at(64, 0), blue);
        EXPECT_EQ(at(127, 63), blue);
        EXPECT_EQ(at(128, 0), (Rgb{}));
        EXPECT_EQ(fake.canv.pictures.size(), 1u);  // the loading area is freed each time
    }
}

TEST_F(Loaders, MissingUnitsFolderAndFoldersBeyondTheTable) {
    EXPECT_EQ(loadunits(g), std::vector<std::string>{"Unknown error while loading the character Units."});
    EXPECT_EQ(g.units.unitcount, 0);

    for (int i = 0; i <= kMaxUnits + 1; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "u%04d", i);
        folder.write(std::string("Units/") + name + "/unit.txt", i == 3 ? "" : unit(name));
    }
    problems.clear();
    g.units.unitcount = 0;
    scanunits(g, collect());
    EXPECT_EQ(problems, (std::vector<std::string>{"Health error while loading the character u0003.",
                                                  "Too many characters.  Only the first 555 were loaded."}));
    EXPECT_EQ(g.units.unitcount, kMaxUnits);
    EXPECT_EQ(g.units.unittypes[kMaxUnits].name, "u0555");
}

TEST_F(Loaders, MissionListRefusesMissionsThatDoNotFit) {
    folder.write("Missions/a/mission.txt", "name=Marsh\r\ndescription=Wet\r\n1=Reeds\r\n1 spots=12\r\n");
    folder.write("Missions/a/Music.MP3", "");
    folder.write("Missions/b/Mission.txt", "name=Sprawl\r\ndescription=Too big\r\n36=Far\r\n");
    folder.write("Missions/c/notes.txt", "");
    folder.write("Missions/d/mission.txt", "1=Lane\r\n1 spots=5\r\n[1,1]q=bad\r\n");  // stops quietly
    folder.write("Missions/e/mission.txt", "name=Deep\r\n1 spots=151\r\n");
    // Stopped quietly where laying stops, and listed:
    folder.write("Missions/f/mission.txt", "name=Shallow\r\n1=Lane\r\n1 spots=0\r\n");
    folder.write("Missions/g/mission.txt", "name=Edge\r\n1=Lane\r\n1 spots=5\r\n[151,1]f=3\r\n");
    folder.write("Missions/h/mission.txt", "name=Rich\r\n1=Lane\r\n1 spots=5\r\n[1,1]f=3e9\r\n");
    EXPECT_EQ(loadmissions(g), (std::vector<std::string>{"Unknown error while loading the mission Sprawl.",
                                                         "Unknown error while loading the mission Deep."}));
    EXPECT_TRUE(spoken().empty()) << "the caller shows them";
    ASSERT_EQ(g.missions.missioncount, 5);
    EXPECT_EQ(g.missions.missions[3].missionname, "Shallow");
    EXPECT_EQ(g.missions.missions[4].missionname, "Edge");
    EXPECT_EQ(g.missions.missions[5].missionname, "Rich");
    const Mission& a = g.missions.missions[1];
    EXPECT_EQ(a.missionname, "Marsh");
    EXPECT_EQ(a.missiondescription, "Wet");
    EXPECT_EQ(a.missionmusic, 1);
    EXPECT_EQ(a.missionfolder, stored("\\Missions\\a"));
    const Mission& d = g.missions.missions[2];  // takes the refused record: nothing of Sprawl's is left
    EXPECT_EQ(d.missionname, "");
    EXPECT_EQ(d.missiondescription, "");
    EXPECT_EQ(d.missionmusic, 0);
}

TEST_F(Loaders, MissingMissionsFolder) {
    scanmissions(g, collect());
    EXPECT_EQ(problems, std::vector<std::string>{"Unknown error while loading the mission Missions."});
    EXPECT_EQ(g.missions.missioncount, 0);
}

// The checker names the folder that is missing and says why; the game says the message alone.
TEST_F(Loaders, AMissingShippedFolderIsReportedAsThatFolder) {
    struct Case {
        const char* kind;
        void (*scan)(Game&, const ProblemReport&);
        const char* message;
    };
    const Case cases[] = {
        {"Units", scanunits, "Unknown error while loading the character Units."},
        {"Missions", scanmissions, "Unknown error while loading the mission Missions."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<ContentProblem> seen;
        c.scan(g, [&](const ContentProblem& p) { seen.push_back(p); });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].file, stored(std::string("\\") + c.kind));
        EXPECT_EQ(seen[0].error.line, 0);
        EXPECT_EQ(seen[0].error.message, c.message);
        EXPECT_EQ(seen[0].error.detail, std::string("the ") + c.kind + " folder cannot be listed");
    }
}

// An installed game reads the shipped pack, then the player's own folder, by the same rules and with
// the same messages; the player need not have made either folder.
TEST(PlayerContent, ReadAfterTheShippedOnesWithTheSameRules) {
    TempFolder shipped, player;
    FakePlatform fake(FileRoots{{shipped.path(), player.path()}, player.path()});
    auto game = std::make_unique<Game>(fake);
    Game& g = *game;
    std::vector<std::string> problems;
    auto collect = [&](const ContentProblem& p) { problems.push_back(p.error.message); };

    shipped.write("Units/b/unit.txt", unit("Knight"));
    shipped.write("Missions/m/mission.txt", "name=Marsh\r\n1=Reeds\r\n1 spots=12\r\n");
    scanunits(g, collect);
    scanmissions(g, collect);
    EXPECT_EQ(problems, std::vector<std::string>{}) << "a player without folders of their own hears nothing";
    EXPECT_EQ(g.units.unitcount, 1);
    EXPECT_EQ(g.missions.missioncount, 1);

    player.write("Units/a/unit.txt", unit("Archer"));
    player.write("Units/c/unit.txt", "name=Weak\r\nhealth=1\r\n");
    player.write("Missions/a/mission.txt", "name=Heath\r\n1=Gorse\r\n1 spots=8\r\n");
    player.write("Missions/z/mission.txt", "name=Sprawl\r\n36=Far\r\n");
    g.units.unitcount = 0;
    g.missions.missioncount = 0;
    scanunits(g, collect);
    scanmissions(g, collect);
    EXPECT_EQ(problems, (std::vector<std::string>{"Health error while loading the character Weak.",
                                                  "Unknown error while loading the mission Sprawl."}));
    ASSERT_EQ(g.units.unitcount, 2);
    EXPECT_EQ(g.units.unittypes[1].name, "Knight");
    EXPECT_EQ(g.units.unittypes[2].name, "Archer");
    EXPECT_EQ(g.units.unittypes[2].folder, player.path() + "\\Units\\a");
    ASSERT_EQ(g.missions.missioncount, 2);
    EXPECT_EQ(g.missions.missions[1].missionname, "Marsh");
    EXPECT_EQ(g.missions.missions[2].missionname, "Heath");
    EXPECT_EQ(g.missions.missions[2].missionfolder, player.path() + "\\Missions\\a");
}

TEST_F(Loaders, NewGameOnTheDefaultMapStartsEmpty) {
    folder.write("Units/a/unit.txt", unit("Pikeman"));
    folder.write("Battlereport.txt", "old report\r\nmore\r\n");
    Battlefield& bf = g.bf;
    bf.occupant[2][5] = 1, bf.occupanthealth[2][5] = 30, bf.occupantside[2][5] = 1, bf.attackcharge[2][5] = 0.5;
    bf.movecharge[2][5] = 0.5, bf.turn = 7, bf.List3 = {"1"}, bf.List1 = {"x"}, bf.List4 = {"y"};
    bf.List5 = {"old"}, bf.List6 = {"old.mp3"}, bf.pathcount = 2, bf.maxspots = 3, bf.fluffytile[1][10] = 9;
    g.cursor.cursorpath = 3, g.cursor.cursorspot = 4;
    g.units.unitcount = 9;

    EXPECT_EQ(startusout(g), std::vector<std::string>{});
    EXPECT_EQ(bf.pathcount, 4);
    EXPECT_EQ(bf.maxspots, 10);
    const char* names[] = {"North", "East", "South", "West"};
    const double fluffy[] = {2, 0, 0, 5, 0, 0, 8, 0, 0, 0};
    const double confusion[] = {0, 2, 0, 0, 5, 0, 0, 8, 0, 0};
    const double anger[] = {0, 0, 2, 0, 0, 5, 0, 0, 8, 0};
    for (int path = 1; path <= 4; ++path) {
        EXPECT_EQ(bf.pathname[path], names[path - 1]);
        EXPECT_EQ(bf.pathspots[path], 10);
        for (int spot = 1; spot <= 10; ++spot) {
            EXPECT_EQ(bf.fluffytile[path][spot], fluffy[spot - 1]) << path << "," << spot;
            EXPECT_EQ(bf.confusiontile[path][spot], confusion[spot - 1]) << path << "," << spot;
            EXPECT_EQ(bf.angertile[path][spot], anger[spot - 1]) << path << "," << spot;
        }
    }
    EXPECT_EQ(bf.occupant[2][5], 0);
    EXPECT_EQ(bf.occupanthealth[2][5], 0);
    EXPECT_EQ(bf.turn, 0);
    EXPECT_TRUE(bf.List3.empty() && bf.List1.empty() && bf.List4.empty());
    EXPECT_TRUE(bf.List5.empty() && bf.List6.empty());
    EXPECT_EQ(g.cursor.cursorpath, 1);
    EXPECT_EQ(g.cursor.cursorspot, 1);
    EXPECT_EQ(folder.read("Battlereport.txt"), "Game begins:  12-20-2026 23:05:09\r\n");
    EXPECT_EQ(g.units.unitcount, 1);
}

TEST_F(Loaders, NewGameOnASixPathMission) {
    folder.write("Missions/six/mission.txt",
                 "name=Six Ways\r\n1=Mill\r\n2=Ford\r\n3=Heath\r\n4=Copse\r\n5=Quarry\r\n6=Fen\r\n"
                 "1 spots=8\r\n2 spots=14\r\n3 spots=9\r\n4 spots=10\r\n5 SPOTS=3\r\n6 spots=12\r\n"
                 "[14,2]f=6\r\n[1,6]C=2.9\r\n[3,5]a=-1.5\r\n[2,1]x=7\r\n");
    folder.write("Missions/six/music.mp3", "");
    EXPECT_EQ(loadmissions(g), std::vector<std::string>{});
    ASSERT_EQ(g.missions.missioncount, 1);
    g.missions.selectedmission = 1;
    fake.transcript.clear();
    // This folder has missions only: the unit scan's one problem comes back.
    EXPECT_EQ(startusout(g), std::vector<std::string>{"Unknown error while loading the character Units."});
    Battlefield& bf = g.bf;
    EXPECT_EQ(bf.pathcount, 6);
    EXPECT_EQ(bf.maxspots, 14);
    EXPECT_EQ(bf.pathname[6], "Fen");
    EXPECT_EQ(bf.pathspots[5], 3);
    EXPECT_EQ(bf.pathname[7], "");
    EXPECT_EQ(bf.fluffytile[2][14], 6);
    EXPECT_EQ(bf.confusiontile[6][1], 2);
    EXPECT_EQ(bf.angertile[5][3], -2);
    EXPECT_EQ(bf.fluffytile[1][1], 0);  // the default map's tiles do not survive
    EXPECT_EQ(bf.fluffytile[1][2], 0);
    std::string music = g.missions.missions[1].missionfolder + "\\music.mp3";
    auto played = fake.lines("mp3 play 0: ");
    EXPECT_EQ(played, std::vector<std::string>{music});
    EXPECT_EQ(folder.read("Battlereport.txt"), "Game begins:  12-20-2026 23:05:09\r\n");
}

// Music only for a mission that has it and was laid to its end; a failing line skips music and redraw.
TEST_F(Loaders, MissionMusicOnlyWhenLaidToTheEnd) {
    folder.write("Missions/a/mission.txt", "name=Quiet\r\n1=Lane\r\n1 spots=5\r\n");
    folder.write("Missions/b/mission.txt", "name=Cut short\r\n1=Lane\r\n1 spots=6\r\n[2,1]f\r\n2=Never\r\n");
    folder.write("Missions/b/music.mp3", "");
    EXPECT_EQ(loadmissions(g), std::vector<std::string>{});
    ASSERT_EQ(g.missions.missioncount, 2);
    for (int m = 1; m <= 2; ++m) {
        fake.transcript.clear();
        loadmission(g, m);
        EXPECT_TRUE(fake.lines("mp3 ").empty()) << m;
        EXPECT_EQ(g.bf.pathcount, 1) << m;
    }
    EXPECT_EQ(g.bf.pathspots[1], 6);
    EXPECT_EQ(g.bf.pathname[2], "");
}

TEST(Presets, RowsOfTheDifficultyMenu) {
    test::GameFixture f;
    applypreset(f.g, 9);
    EXPECT_EQ(f.g.bf.fluffypoints, 40);
    EXPECT_EQ(f.g.bf.confusionpoints, 40);
    EXPECT_EQ(f.g.bf.angerpoints, 40);
    EXPECT_EQ(f.g.bf.enemiesleft, 40);
    EXPECT_EQ(f.g.bf.spawnrate, 1);
    EXPECT_EQ(f.g.bf.spawncharge, 1);
    EXPECT_EQ(f.g.bf.uniquemode, 1);
    applypreset(f.g, 5);
    EXPECT_EQ(f.g.bf.enemiesleft, 1000000);
    EXPECT_EQ(f.g.bf.uniquemode, 0);
    EXPECT_EQ(f.g.bf.fluffypoints, 70);
    applypreset(f.g, 11);  // no such item: nothing changes
    EXPECT_EQ(f.g.bf.spawnrate, 0.5);
}

}  // namespace
}  // namespace gm
