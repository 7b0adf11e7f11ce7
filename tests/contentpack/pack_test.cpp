// The shipped content pack: it loads without a message, is complete, stays small, and passes the checker.
#include "tests/contentpack/pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "audio/cues.h"
#include "tests/support/fixture.h"

namespace gm {
namespace {

namespace fs = std::filesystem;

struct ShippedPack : ::testing::Test, test::GameFixture {
    ShippedPack() {
        test::copypack(folder.path());
        give_voice();  // should a loader ever speak for itself, it is heard in the transcript
    }
    // The messages the loaders give back, the units' first.
    std::vector<std::string> load() {
        g.units.unitcount = 0;
        std::vector<std::string> problems = loadunits(g);
        for (std::string& m : loadmissions(g)) problems.push_back(std::move(m));
        return problems;
    }
    void startusout_on(int mission) {
        g.missions.selectedmission = mission;
        EXPECT_EQ(startusout(g), std::vector<std::string>{});
    }
};

TEST_F(ShippedPack, LoadsEveryFolderWithoutAMessage) {
    EXPECT_EQ(load(), std::vector<std::string>{});
    EXPECT_EQ(spoken(), std::vector<std::string>{});
    EXPECT_EQ(g.units.unitcount, test::foldersholding(folder.path() + "/Units", "unit.txt"));
    EXPECT_EQ(g.missions.missioncount, test::foldersholding(folder.path() + "/Missions", "mission.txt"));
    EXPECT_GE(g.units.unitcount, 16);
    EXPECT_GE(g.missions.missioncount, 3);
}

// The same load over the pack with one faulty unit added is heard: the quiet load above is no accident
// of a list that stays empty.
TEST_F(ShippedPack, AFaultyUnitAddedToThePackIsHeard) {
    folder.write("Units/ZZBroken/unit.txt", "name=Broken\r\nhealth=3\r\n");
    EXPECT_EQ(load(), std::vector<std::string>{"Health error while loading the character Broken."});
}

TEST_F(ShippedPack, EveryTypeHasItsSoundsPhrasesAndPicture) {
    load();
    struct Family {
        const char* name;
        int UnitType::*count;
    };
    const Family sounds[] = {{"placed", &UnitType::placedsounds}, {"selected", &UnitType::selectedsounds},
                             {"attack", &UnitType::attacksounds}, {"invade", &UnitType::invadesounds},
                             {"hurt", &UnitType::hurtsounds},     {"killed", &UnitType::killedsounds},
                             {"move", &UnitType::movesounds}};
    struct Phrases {
        const char* name;
        PhraseSet UnitType::*set;
        std::vector<std::string> placeholders;  // each phrase of the family uses these
    };
    const Phrases phrases[] = {{"attack", &UnitType::attackphrases, {"$n", "$t", "$c", "$d"}},
                               {"kill", &UnitType::killphrases, {"$n", "$t", "$c", "$d"}},
                               {"hurt", &UnitType::hurtphrases, {"$n", "$c"}},
                               {"killed", &UnitType::killedphrases, {"$n", "$c"}}};
    std::set<int> slots;
    for (int t = 1; t <= g.units.unitcount; ++t) {
        const UnitType& u = g.units.unittypes[t];
        SCOPED_TRACE(u.folder);
        EXPECT_FALSE(u.name.empty());
        EXPECT_FALSE(u.description.empty());
        for (const Family& f : sounds) EXPECT_GE(u.*(f.count), 2) << f.name;
        for (const Phrases& p : phrases) {
            const PhraseSet& set = u.*(p.set);
            EXPECT_GE(set.count(), 2) << p.name;
            for (const Phrase& ph : set.items) {
                EXPECT_NE(ph.sounds.find('['), std::string::npos) << ph.text;
                for (const std::string& mark : p.placeholders)
                    EXPECT_NE(ph.text.find(mark), std::string::npos) << ph.text;
            }
        }
        EXPECT_GE(u.picture, 0);
        slots.insert(u.picture);
    }
    EXPECT_EQ(static_cast<int>(slots.size()), g.units.unitcount);  // a picture of its own for every type
}

TEST_F(ShippedPack, EveryKindAndSideIsThereAndEveryDefenderCanBeBoughtOnEasy) {
    load();
    std::set<int> kinds, sides;
    int cheapest = 1000, dearest = 0;
    for (int t = 1; t <= g.units.unitcount; ++t) {
        const UnitType& u = g.units.unittypes[t];
        kinds.insert(u.kind);
        sides.insert(u.side);
        if (u.side == side::enemy) continue;
        SCOPED_TRACE(u.name);
        for (int price : {u.fluffy, u.confusion, u.anger}) {
            EXPECT_GE(price, 0);
            EXPECT_LE(price, 100);  // what each currency starts at on Easy
        }
        cheapest = std::min(cheapest, u.value);
        dearest = std::max(dearest, u.value);
    }
    EXPECT_EQ(kinds, (std::set<int>{kind::soldier, kind::economy, kind::piercing, kind::catapult, kind::shield}));
    EXPECT_EQ(sides, (std::set<int>{side::friend_, side::enemy, side::both}));
    EXPECT_LE(cheapest, 15);  // a few points buy the first defender
    EXPECT_GE(dearest, 80);   // and the best ones are worth saving for
}

TEST_F(ShippedPack, EveryCueFileIsThereAndSoundsLikeNoOther) {
    std::set<std::string> contents;
    for (const char* name : cue::all_sounds_folder_files) {
        std::string path = contentpath(g, name);
        ASSERT_TRUE(fake.fs.exists(path)) << name;
        std::ifstream in(real_path(path), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_GT(bytes.size(), 1000u) << name;
        EXPECT_TRUE(contents.insert(bytes).second) << name << " is a copy of another cue";
    }
}

TEST_F(ShippedPack, MissionsHaveDifferentShapesAndOneHasMusic) {
    load();
    std::set<std::pair<int, int>> shapes;  // path count, longest path
    int withmusic = 0;
    for (int m = 1; m <= g.missions.missioncount; ++m) {
        startusout_on(m);
        SCOPED_TRACE(g.missions.missions[m].missionname);
        EXPECT_FALSE(g.missions.missions[m].missiondescription.empty());
        EXPECT_GE(g.bf.pathcount, 1);
        for (int p = 1; p <= g.bf.pathcount; ++p) EXPECT_FALSE(g.bf.pathname[p].empty());
        shapes.insert({g.bf.pathcount, g.bf.maxspots});
        withmusic += g.missions.missions[m].missionmusic;
    }
    EXPECT_EQ(static_cast<int>(shapes.size()), g.missions.missioncount);
    EXPECT_GE(withmusic, 1);
}

TEST(ContentPack, StaysUnderFifteenMegabytes) {
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(std::string(GM_SOURCE_DIR) + "/data"))
        if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, 15u * 1024 * 1024);
}

}  // namespace
}  // namespace gm
