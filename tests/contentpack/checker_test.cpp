// The content checker, run as authors run it: over the shipped pack, and over a folder of broken files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "platform/fake/fake.h"
#include "shell/shell.h"
#include "tests/contentpack/pack.h"

namespace gm {
namespace {

TEST(ContentChecker, PassesTheShippedPack) {
    test::CheckRun run = test::runcheck(std::string(GM_SOURCE_DIR) + "/data");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("0 errors that the game reports, 0 warnings."), std::string::npos) << run.output;
}

// Each broken file is named with its line where a line is at fault and the game's own message; the
// files the game accepts are still counted, and the run fails.
TEST(ContentChecker, ReportsEveryBrokenFileWithLineAndMessage) {
    test::CheckRun run = test::runcheck(std::string(GM_SOURCE_DIR) + "/tests/contentpack/fixtures/broken");
    EXPECT_EQ(run.status, 1) << run.output;
    const char* expected[] = {
        "Units/AHealthless/unit.txt:2: Unknown error while loading the character Mossback.",
        "Units/BLowHealth/unit.txt: Health error while loading the character Weakling.",
        "Units/CBadCost/unit.txt: Cost error while loading the character Miser.",
        "Units/DBadPicture/pic.bmp: Unknown error while loading the character Blotch.",
        "Units/EMissingSound/unit.txt: warning: attack phrase 1 asks for sound [4], but there is no attack4.mp3",
        "Missions/AFar/mission.txt:4: Unknown error while loading the mission Far Away.",
        "Missions/BBadSpots/mission.txt:3: warning: ",
        "Missions/CNoSpots/mission.txt: warning: path 2 has no spots line",
        "sounds: warning: ",
        "3 unit types and 2 missions accepted; 5 errors that the game reports, 4 warnings.",
    };
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < run.output.size(); at = end + 1) {
        end = run.output.find('\n', at);
        if (end == std::string::npos) end = run.output.size();
        lines.push_back(run.output.substr(at, end - at));
    }
    size_t next = 0;  // in this order: the scan's order, units first
    for (const char* want : expected) {
        while (next < lines.size() && lines[next].rfind(want, 0) != 0) ++next;
        ASSERT_LT(next, lines.size()) << want << "\nin:\n" << run.output;
        ++next;
    }
    EXPECT_EQ(run.output.find("FGood"), std::string::npos) << "a good unit is not a problem";
}

// Files the game accepts but bends: the checker names each, with the file, and still passes them.
TEST(ContentChecker, WarnsAboutWhatTheGameAcceptsButCutsShort) {
    const std::string unit =
        "name=U\r\nhealth=50\r\nrange=1\r\nspeed=1\r\ngold attack=10\r\nfluffy=50\r\nconfusion=30\r\nanger=20\r\n";
    struct Case {
        const char* file;
        std::string content;
        const char* warning;  // the start of the line expected; nullptr for none about this file
    };
    const Case cases[] = {
        {"Units/Fast/unit.txt", unit + "rof=0.0001\r\n", nullptr},
        {"Units/Noted/unit.txt", unit + "rof=1\r\n# " + std::string(kMaxSpokenBytes, '-') + "\r\n",
         "Units/Noted/unit.txt:10: warning: line of 4098 bytes; the game never says or shows more than 4096 bytes"},
        {"Missions/Plain/mission.txt", "name=Plain\r\n1=Road\r\n1 spots=5\r\n[1,1]f=3e9\r\n", nullptr},
        {"Missions/Shallow/mission.txt", "name=Shallow\r\n1=Road\r\n1 spots=0\r\n",
         "Missions/Shallow/mission.txt:3: warning: spots value is 0 or below; the game lays the mission only up to "
         "this line"},
        {"Missions/Edge/mission.txt", "name=Edge\r\n1=Road\r\n1 spots=5\r\n[151,1]f=3\r\n",
         "Missions/Edge/mission.txt:4: warning: tile outside paths 0..35, spots 0..150; the game lays"},
        {"Units/Runaway/unit.txt", unit + "rof=0.000001\r\n",
         "Units/Runaway/unit.txt: warning: rof 1E-06 charges more than 100000 actions at once"},
        // ("Nulled": NUL is a device name on Windows, no folder.)
        {"Units/Nulled/unit.txt", std::string("name=Nul\0led\r\n", 14) + unit.substr(8) + "rof=1\r\n",
         "Units/Nulled/unit.txt:1: warning: line holds a NUL byte; the game leaves it out"},
        {"Missions/Nulled/mission.txt", std::string("name=Nul\r\n1=Ro\0ad\r\n1 spots=5\r\n", 30),
         "Missions/Nulled/mission.txt:2: warning: line holds a NUL byte; the game leaves it out"},
    };
    TempFolder folder;
    for (const Case& c : cases) folder.write(c.file, c.content);
    test::CheckRun run = test::runcheck(folder.path());
    EXPECT_EQ(run.status, 0) << run.output;
    // Every line, the first too, follows a line end. (Appended, not inserted: GCC 12 at -O3 warns of an
    // overlapping copy in an insert at the front, a false positive.)
    std::string output = "\n";
    output += run.output;
    for (const Case& c : cases) {
        std::string file = c.file;
        if (c.warning) {
            std::string line = "\n";
            line += c.warning;
            EXPECT_NE(output.find(line), std::string::npos) << c.warning << "\nin:\n" << run.output;
        } else {
            EXPECT_EQ(output.find(file + ":"), std::string::npos) << file << " is no problem:\n" << run.output;
        }
    }
}

// A file beyond a limit is refused by the game with its usual message; the checker says which limit.
TEST(ContentChecker, SaysWhichLimitAFileOrTextPasses) {
    TempFolder folder;
    const std::string unit =
        "health=50\r\nrange=1\r\nrof=1\r\nspeed=1\r\ngold attack=10\r\nfluffy=50\r\nconfusion=30\r\nanger=20\r\n";
    folder.write("Units/Vast/unit.txt", unit + std::string(kMaxContentFileBytes, ' '));
    folder.write("Units/Tall/unit.txt", unit + std::string(kMaxContentFileLines, '\n'));
    folder.write("Units/Wordy/unit.txt", "name=Wordy\r\nname=" + std::string(kMaxNameBytes + 1, 'w') + "\r\n" + unit);
    folder.write("Missions/Wide/mission.txt",
                 "name=Wide\r\n1=" + std::string(kMaxNameBytes + 1, 'p') + "\r\n1 spots=3\r\n");
    test::CheckRun run = test::runcheck(folder.path());
    EXPECT_EQ(run.status, 1) << run.output;
    const char* expected[] = {
        "Units/Tall/unit.txt: Unknown error while loading the character Tall. "
        "(unit.txt has more than 65536 lines, the most a content file may hold)",
        "Units/Vast/unit.txt: Unknown error while loading the character Vast. "
        "(unit.txt is longer than 1048576 bytes (1 MiB), the most a content file may hold)",
        "Units/Wordy/unit.txt:2: Unknown error while loading the character Wordy. (name is longer than 500 bytes)",
        "Missions/Wide/mission.txt:2: Unknown error while loading the mission Wide. "
        "(path name is longer than 500 bytes)",
    };
    for (const char* want : expected)
        EXPECT_NE(run.output.find(want), std::string::npos) << want << "\nin:\n" << run.output;
}

TEST(ContentChecker, AMissingFolderIsAUsageError) {
    test::CheckRun run = test::runcheck("/nonexistent/grindlemoor");
    EXPECT_EQ(run.status, 2) << run.output;
}

}  // namespace
}  // namespace gm
