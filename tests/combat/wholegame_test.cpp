// A whole game played from the keyboard, from the welcome to the fall of the base and one turn beyond, heard
// as the player hears it and compared with the recorded transcript in golden/wholegame.txt.
// GM_UPDATE_GOLDEN=1 writes the transcript there instead; read the difference before committing it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "audio/cues.h"
#include "tests/support/fixture.h"

namespace gm::test {
namespace {

const std::string kGolden = std::string(GM_SOURCE_DIR) + "/tests/combat/golden/wholegame.txt";
const std::string kGoldenHints = std::string(GM_SOURCE_DIR) + "/tests/combat/golden/wholegame_hints.txt";

// One short lane, so every invader comes the same way, and four unit types of our own.
void writecontent(const TempFolder& f) {
    const char* units[][2] = {
        {"HedgeGuard",
         "name=Hedge Guard\ndescription=Stands in the gap with a hooked bill.\nsoldier\nfriend\nhealth=40\n"
         "range=1-2\nrof=1\ngold attack=8r2\nsilver attack=2\ngold armor=10\nfluffy=60\nconfusion=40\n"
         "killed phrase=$n drops the bill and falls at $c.\n"},
        {"PeatMiller",
         "name=Peat Miller\ndescription=Cuts peat and sells it.\neconomy\nfriend\nhealth=20\nrof=2\n"
         "gold attack=5\nsilver attack=5\nfluffy=50\nconfusion=50\n"},
        {"BogImp",
         "name=Bog Imp\ndescription=Small, wet and spiteful.\nsoldier\nenemy\nhealth=24\nspeed=1\nrof=1\n"
         "gold attack=7\nbronze attack=5\ngold armor=20\nanger=100\n"
         "attack phrase[1]=$n bites $t at $c for $d.\nattack phrase[2]=$n spits bog water at $t, $d damage.\n"
         "hurt phrase=$n squeals at $c.\n"},
        {"FenThief",
         "name=Fen Thief\ndescription=Takes what is not nailed down.\neconomy\nenemy\nhealth=16\nspeed=2\nrof=1\n"
         "gold attack=6\nsilver attack=4\nfluffy=100\n"},
    };
    for (const auto& u : units) {
        f.write(std::string("Units/") + u[0] + "/unit.txt", u[1]);
        for (const char* sound : {"placed1", "selected1", "attack1", "attack2", "invade1", "hurt1", "killed1", "move1"})
            f.write(std::string("Units/") + u[0] + "/" + sound + ".mp3", "sound");
    }
    f.write("Missions/Lane/mission.txt",
            "name=Lane\ndescription=One sunken lane to the farm.\n1=Sunken Lane\n1 spots=5\n[1,1]f=2\n[2,1]c=2\n");
    for (const char* cue : cue::all_sounds_folder_files) {
        std::string name = cue;
        for (char& c : name) c = c == '\\' ? '/' : c;
        f.write(name.substr(1), "sound");
    }
    f.write("progress.ini", " 0 \r\n 7 \r\n");
}

struct WholeGame : GameFixture {
    std::vector<std::string> heard;
    size_t seen = 0;
    std::string speech = "say: ";  // the lines of the speech mode played in

    // The player presses one key and hears the answer.
    void press(const std::string& name, int keycode, int shift = 0) {
        fake.ev.press(keycode, shift);
        Event e;
        while (!g.shell.quitting && fake.ev.wait(e, -1)) dispatch(g, e);
        heard.push_back("> " + name);
        listen();
    }
    void listen() {
        const std::string root = folder.path();
        for (; seen < fake.transcript.size(); ++seen) {
            std::string line = fake.transcript[seen];
            bool sound = line.rfind("wav: ", 0) == 0 || line.rfind("mp3 play ", 0) == 0;
            if (!sound && line.rfind(speech, 0) != 0) continue;
            for (size_t at = line.find(root); at != std::string::npos; at = line.find(root)) {
                line.replace(at, root.size(), "<game>");
            }
            heard.push_back(line);
        }
    }
    // Ends the turn and listens to the whole report, then closes it.
    void turn() {
        press("shift+enter", vk::enter, mod::shift);
        size_t lines = g.bf.List1.size();
        for (size_t i = 0; i <= lines; ++i) press("right", vk::right);
        press("enter", vk::enter);
    }
    void hire(const std::string& letter) {
        press("space", vk::space);
        // The letter key's code is the capital; the lower-case codes are the function keys'.
        press(letter, std::toupper(static_cast<unsigned char>(letter[0])));
        press("shift+enter", vk::enter, mod::shift);
    }
};

TEST(WholeGame, PlaysFromTheWelcomeToDefeatAndBeyondAsRecorded) {
    WholeGame w;
    writecontent(w.folder);
    form_load(w.g);
    w.listen();
    w.press("enter", vk::enter);  // Start a new game.
    w.press("down", vk::down);
    w.press("down", vk::down);  // the Lane
    w.press("enter", vk::enter);
    w.press("enter", vk::enter);  // Easy, Clone war
    w.hire("p");                  // a Peat Miller beside the base
    w.press("right", vk::right);
    w.hire("h");                          // a Hedge Guard on spot 2
    w.press("shift+z", 'Z', mod::shift);  // the forecast
    for (int t = 0; t < 12 && w.g.bf.occupant[1][0] == 0; ++t) w.turn();
    ASSERT_NE(w.g.bf.occupant[1][0], 0) << "the base should have fallen";
    w.turn();           // the game goes on after the defeat
    w.press("z", 'Z');  // what is left
    w.press("x", 'X');

    std::ostringstream text;
    for (const auto& line : w.heard) text << line << "\n";
    if (std::getenv("GM_UPDATE_GOLDEN")) {
        std::ofstream(kGolden, std::ios::binary) << text.str();
        GTEST_SKIP() << "wrote " << kGolden;
    }
    std::ifstream in(kGolden, std::ios::binary);
    ASSERT_TRUE(in) << kGolden << " is missing; run with GM_UPDATE_GOLDEN=1 to record it";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text.str(), golden.str());
    EXPECT_EQ(w.g.bf.List1.size(), w.g.bf.List4.size());
}

// The same game in caption mode with the hints on (as a first start has them): the window title the
// screen reader reads, each hint after the game's own text, in tests/combat/golden/wholegame_hints.txt.
TEST(WholeGame, WithHintsInCaptionModeEachPlaceSaysWhereAndHowToGoOn) {
    WholeGame w;
    w.speech = "title: ";
    writecontent(w.folder);
    w.folder.write("progress.ini", " 1 \r\n 7 \r\n");
    form_load(w.g);
    ASSERT_TRUE(w.g.speech.hints);
    w.listen();
    w.press("enter", vk::enter);
    w.press("down", vk::down);
    w.press("down", vk::down);
    w.press("enter", vk::enter);
    w.press("enter", vk::enter);
    w.hire("p");
    w.press("right", vk::right);
    w.press("space", vk::space);
    w.press("escape", vk::escape);  // out of the store without buying
    w.press("p", 'P');              // the path at a glance
    w.hire("h");
    for (int t = 0; t < 12 && w.g.bf.occupant[1][0] == 0; ++t) w.turn();
    ASSERT_NE(w.g.bf.occupant[1][0], 0) << "the base should have fallen";
    w.press("f12", vk::f12);
    w.press("f12", vk::f12);

    std::ostringstream text;
    for (const auto& line : w.heard) text << line << "\n";
    if (std::getenv("GM_UPDATE_GOLDEN")) {
        std::ofstream(kGoldenHints, std::ios::binary) << text.str();
        GTEST_SKIP() << "wrote " << kGoldenHints;
    }
    std::ifstream in(kGoldenHints, std::ios::binary);
    ASSERT_TRUE(in) << kGoldenHints << " is missing; run with GM_UPDATE_GOLDEN=1 to record it";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text.str(), golden.str());
}

}  // namespace
}  // namespace gm::test
