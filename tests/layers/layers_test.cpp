// Every #include of the game's own sources against the floors and arrows of docs/hacking.md. The guide's
// two blocks are the only statement of the layers: this test reads them from there, so a new arrow
// is allowed by writing it into the guide, and an arrow that points up fails there too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fake/fake.h"

namespace gm::test {
namespace {

namespace fs = std::filesystem;

// Folders with sources that stand above every floor: they may include any of them.
const std::set<std::string> kAboveFloors = {"tests", "tools"};

struct Layers {
    std::map<std::string, int> floor;                     // folder -> its floor
    std::map<std::string, std::set<std::string>> arrows;  // folder -> the folders it may include
    std::vector<std::string> faults;                      // what the guide's own blocks get wrong
};

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The floor lines ("floor 6  savegame/  display/  saved games ...") and the arrow lines
// ("audio    -> content (the selected mission's music), shell") of the guide's code blocks.
Layers readlayers(const std::string& guide) {
    Layers l;
    static const std::regex floorline(R"(^floor\s+(\d+)\s+(.*)$)"), arrowline(R"(^([a-z]+)\s+->\s+(.*)$)"),
        aside(R"(\([^)]*\))");
    std::istringstream in(guide);
    bool fenced = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("```", 0) == 0) fenced = !fenced;
        if (!fenced) continue;
        std::smatch m;
        if (std::regex_match(line, m, floorline)) {
            std::istringstream words(m[2].str());
            for (std::string w; words >> w && w.size() > 1 && w.back() == '/';) {
                w.pop_back();
                if (!l.floor.emplace(w, std::stoi(m[1].str())).second) l.faults.push_back(w + "/ is on two floors");
            }
        } else if (std::regex_match(line, m, arrowline)) {
            std::istringstream targets(std::regex_replace(m[2].str(), aside, ""));
            auto& to = l.arrows[m[1].str()];
            for (std::string t; std::getline(targets, t, ',');)
                if (!trimmed(t).empty()) to.insert(trimmed(t));
        }
    }
    if (l.floor.empty()) l.faults.push_back("the guide names no floors");
    if (l.arrows.empty()) l.faults.push_back("the guide names no arrows");
    for (const auto& [from, tos] : l.arrows) {
        if (!l.floor.count(from)) {
            l.faults.push_back("the arrows of " + from + " start on no floor");
            continue;
        }
        for (const std::string& to : tos) {
            if (!l.floor.count(to))
                l.faults.push_back("the arrow " + from + " -> " + to + " ends on no floor");
            else if (l.floor.at(to) >= l.floor.at(from))
                l.faults.push_back("the arrow " + from + " -> " + to + " does not point down (floor " +
                                   std::to_string(l.floor.at(from)) + " to floor " + std::to_string(l.floor.at(to)) +
                                   ")");
        }
    }
    return l;
}

std::string readtext(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool sourcefile(const fs::path& p) {
    static const std::set<std::string> kinds = {".cpp", ".h", ".hpp", ".cc", ".c", ".mm", ".inl"};
    return kinds.count(p.extension().string()) > 0;
}

// Build folders and hidden ones hold no sources of the game's own.
bool passedover(const std::string& top) { return top.empty() || top[0] == '.' || top.rfind("build", 0) == 0; }

// Every include of the tree at `root` that the guide's arrows do not allow, and every fault of the
// guide's blocks, as "file:line: ..." lines.
std::vector<std::string> layerfaults(const fs::path& root) {
    Layers l = readlayers(readtext(root / "docs" / "hacking.md"));
    std::vector<std::string> faults = l.faults;
    static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<std::string> tops;
    for (const auto& e : fs::directory_iterator(root))
        if (e.is_directory()) tops.push_back(e.path().filename().string());
    std::sort(tops.begin(), tops.end());
    for (const std::string& top : tops) {
        if (passedover(top) || kAboveFloors.count(top)) continue;
        const bool onfloor = l.floor.count(top) > 0;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(root / top))
            if (e.is_regular_file() && sourcefile(e.path())) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string name = fs::relative(file, root).generic_string();
            if (!onfloor) {
                faults.push_back(name + ": its folder " + top + "/ is on no floor of the guide");
                continue;
            }
            std::istringstream in(readtext(file));
            int n = 0;
            for (std::string line; std::getline(in, line);) {
                ++n;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string header = m[1].str();
                const auto slash = header.find('/');
                if (slash == std::string::npos) continue;  // a library's or the system's own header
                const std::string to = header.substr(0, slash);
                if (to == top || (!l.floor.count(to) && !kAboveFloors.count(to))) continue;
                const auto& allowed = l.arrows[top];
                if (allowed.count(to)) continue;
                std::string where = l.floor.count(to) ? "floor " + std::to_string(l.floor.at(to)) : "above the floors";
                faults.push_back(name + ":" + std::to_string(n) + ": includes " + header + ", but " + top +
                                 "/ (floor " + std::to_string(l.floor.at(top)) + ") has no arrow to " + to + "/ (" +
                                 where + ")");
            }
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(Layers, EveryIncludeOfTheTreeFollowsTheArrowsOfTheGuide) {
    const auto faults = layerfaults(GM_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// A copy of the guide and a few planted sources in a scratch tree: what each plant must make the
// check say, or that it says nothing.
TEST(Layers, APlantedIncludeAgainstTheArrowsIsFound) {
    struct Plant {
        const char* what;
        const char* file;
        const char* text;
        const char* fault;            // a part of the one fault expected, or nullptr for none
        const char* arrow = nullptr;  // a line added to the guide's arrows
    };
    const Plant plants[] = {
        {"an include back up", "content/extra.cpp", "#include \"ui/ui.h\"\n",
         "content/extra.cpp:1: includes ui/ui.h, but content/ (floor 3) has no arrow to ui/ (floor 7)"},
        {"an include past its arrows", "savegame/extra.cpp",
         "// kept\n#include \"content/words.h\"\n#include \"display/display.h\"\n",
         "savegame/extra.cpp:3: includes display/display.h, but savegame/ (floor 6) has no arrow to display/"},
        {"the same include in angle brackets, spaced", "shell/extra.h", "#  include <battle/battle.h>\n",
         "shell/extra.h:1: includes battle/battle.h"},
        {"a folder inside platform", "platform/sdl/extra.cpp", "#include \"shell/game.h\"\n",
         "platform/sdl/extra.cpp:1: includes shell/game.h"},
        {"the tests from the game", "ui/extra.cpp", "#include \"tests/support/fixture.h\"\n",
         "ui/extra.cpp:1: includes tests/support/fixture.h, but ui/ (floor 7) has no arrow to tests/ (above the "
         "floors)"},
        {"a folder of sources on no floor", "extra/extra.cpp", "#include \"shell/game.h\"\n",
         "extra/extra.cpp: its folder extra/ is on no floor"},
        {"an arrow written up into the guide", "content/extra.cpp", "#include \"ui/ui.h\"\n",
         "the arrow content -> ui does not point down (floor 3 to floor 7)", "content  -> ui"},
        {"includes along the arrows", "audio/extra.cpp",
         "#include \"audio/audio.h\"\n#include \"content/content.h\"\n#include <string>\n#include \"shell/shell.h\"\n",
         nullptr},
    };
    const std::string guide = readtext(fs::path(GM_SOURCE_DIR) / "docs" / "hacking.md");
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        TempFolder tree;
        fs::path root = tree.path();
        fs::create_directories(root / "docs");
        std::string planted = guide;
        if (p.arrow) {
            const auto at = planted.find("\nshell    -> ");
            ASSERT_NE(at, std::string::npos) << "the guide's arrows have moved";
            planted.insert(at + 1, std::string(p.arrow) + "\n");
        }
        std::ofstream(root / "docs" / "hacking.md", std::ios::binary) << planted;
        fs::create_directories((root / p.file).parent_path());
        std::ofstream(root / p.file, std::ios::binary) << p.text;
        const auto faults = layerfaults(root);
        if (!p.fault) {
            EXPECT_TRUE(faults.empty()) << joined(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << joined(faults);
        EXPECT_NE(faults[0].find(p.fault), std::string::npos) << faults[0];
    }
}

}  // namespace
}  // namespace gm::test
