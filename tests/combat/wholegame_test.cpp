// A whole game played from the keyboard, from the welcome to the fall of the base and one turn beyond, heard
// as the player hears it and compared with the recorded transcript in golden/wholegame.txt.
// GM_UPDATE_GOLDEN=1 writes the transcript there instead; read the difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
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

std::vector<std::string> splitlines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!text.empty() && text.back() != '\n') lines.back() += "   (no newline at the end)";
    return lines;
}

// The first line where the two transcripts part, with a few lines around it from each; empty when
// they are the same. Both whole transcripts would bury the one line that changed.
std::string firstdifference(const std::string& heard, const std::string& recorded) {
    if (heard == recorded) return {};
    const auto a = splitlines(heard), b = splitlines(recorded);
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    constexpr size_t kContext = 4;
    const size_t from = at > kContext ? at - kContext : 0;
    std::ostringstream out;
    out << "the transcripts part at line " << at + 1 << ":\n";
    for (const auto& [name, lines] : {std::pair{"recorded", &b}, std::pair{"heard", &a}}) {
        out << "  " << name << ":\n";
        for (size_t i = from; i < std::min(lines->size(), at + kContext + 1); ++i) {
            std::string line = (*lines)[i];
            if (!line.empty() && line.back() == '\r') line.replace(line.size() - 1, 1, "\\r");
            out << (i == at ? "  > " : "    ") << i + 1 << "  " << line << "\n";
        }
        if (at >= lines->size()) out << "  > " << at + 1 << "  (the transcript ends)\n";
    }
    return out.str();
}

// Compares what was heard with the recorded file, or writes it there under GM_UPDATE_GOLDEN.
void expectgolden(const std::string& file, const std::vector<std::string>& heard) {
    std::ostringstream text;
    for (const auto& line : heard) text << line << "\n";
    if (std::getenv("GM_UPDATE_GOLDEN")) {
        std::ofstream(file, std::ios::binary) << text.str();
        GTEST_SKIP() << "wrote " << file;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file << " is missing; run with GM_UPDATE_GOLDEN=1 to record it";
    std::stringstream golden;
    golden << in.rdbuf();
    const std::string difference = firstdifference(text.str(), golden.str());
    EXPECT_TRUE(difference.empty()) << file << ": " << difference;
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
            // The player hears the file, not which of the rotating effect channels played it: kept
            // without the number, one more sound early in the game leaves every later line as it was.
            static const std::regex kChannel("^mp3 play [0-9]+: ");
            line = std::regex_replace(line, kChannel, "mp3 play: ", std::regex_constants::format_first_only);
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

TEST(WholeGame, AFailureShowsTheFirstDifferingLineAmongItsNeighbours) {
    const std::string ten = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
    struct Case {
        const char* name;
        std::string heard;
        std::vector<std::string> shown, hidden;  // in the report, and not
    } cases[] = {
        {"the same", ten, {}, {}},
        {"line 7 changed", "1\n2\n3\n4\n5\n6\nseven\n8\n9\n10\n",
         {"part at line 7", "    3  3\n", "  > 7  7\n", "  > 7  seven\n", "    10  10\n"}, {"  2\n"}},
        {"heard ends early", "1\n2\n3\n", {"part at line 4", "  > 4  4\n", "  > 4  (the transcript ends)"}, {"  9\n"}},
        {"no last newline", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", {"  > 10  10   (no newline at the end)"}, {}},
        {"a carriage return", "1\r\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", {"  > 1  1\\r\n"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string report = firstdifference(c.heard, ten);
        EXPECT_EQ(report.empty(), c.shown.empty()) << report;
        for (const auto& s : c.shown) EXPECT_NE(report.find(s), std::string::npos) << s << " in\n" << report;
        for (const auto& s : c.hidden) EXPECT_EQ(report.find(s), std::string::npos) << s << " in\n" << report;
    }
}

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

    expectgolden(kGolden, w.heard);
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

    expectgolden(kGoldenHints, w.heard);
}

}  // namespace
}  // namespace gm::test
