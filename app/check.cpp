// grindlemoor-check: reads every unit and mission of a program folder with the game's own readers and
// prints every problem of every file, so an author hears of all of them before starting the game.
//
// Usage: grindlemoor-check [--prices] [program folder]    (default: the folders the game beside it reads:
// its own folder, or the installed content pack and then the player's own units and missions)
// Exit status: 0 when the game would load every file without a message, 1 when it would refuse one
// (or show a message about it), 2 on bad usage.
// Problems that do not make the game refuse a file (a phrase asking for a sound that is missing, a
// mission that the game would lay only in part) are printed as warnings.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "audio/cues.h"
#include "content/kinds.h"
#include "content/missionfile.h"
#include "content/unitfile.h"
#include "game/whole.h"
#include "platform/headless.h"
#include "platform/posix/disk.h"
#include "platform/posix/files.h"

namespace {

using namespace gm;

// Everything found, in the order it was found; printed as it comes so a long run shows progress.
struct Findings {
    std::vector<std::string> roots;  // the content folders, cut from the front of every file name printed
    int refusals = 0;
    int warnings = 0;

    // "/games/gm\Units\Troll\unit.txt" is printed as "Units/Troll/unit.txt": the names as the author sees them.
    std::string shown(std::string file) const {
        for (char& c : file)
            if (c == '\\') c = '/';
        for (const std::string& root : roots)
            if (file.compare(0, root.size(), root) == 0) {
                file.erase(0, root.size());
                break;
            }
        while (!file.empty() && file[0] == '/') file.erase(0, 1);
        return file;
    }
    void print(const std::string& file, int line, const std::string& text) const {
        std::cout << shown(file);
        if (line > 0) std::cout << ':' << line;
        std::cout << ": " << text << '\n';
    }
    void refused(const ContentProblem& p) {
        ++refusals;
        std::string text = p.error.message;
        if (!p.error.detail.empty()) text += " (" + p.error.detail + ")";
        print(p.file, p.error.line, text);
    }
    void warn(const std::string& file, int line, const std::string& text) {
        ++warnings;
        print(file, line, "warning: " + text);
    }
};

// The numbers of the "[n]" groups of a phrase's sound tags, as the combat messages look for them.
std::vector<int> tagnumbers(const std::string& tags) {
    std::vector<int> out;
    for (size_t open = tags.find('['); open != std::string::npos; open = tags.find('[', open + 1)) {
        size_t close = tags.find(']', open + 1);
        if (close == std::string::npos) break;
        std::string digits = tags.substr(open + 1, close - open - 1);
        if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        out.push_back(std::stoi(digits));
    }
    return out;
}

struct PhraseFamily {
    PhraseSet UnitType::*set;
    const char* word;    // as the unit file writes the key
    const char* sounds;  // the family of sounds its tags pick from
};
const PhraseFamily kPhraseFamilies[] = {
    {&UnitType::attackphrases, "attack phrase", soundfamily::attack},
    {&UnitType::killphrases, "kill phrase", soundfamily::attack},
    {&UnitType::hurtphrases, "hurt phrase", soundfamily::hurt},
    {&UnitType::killedphrases, "killed phrase", soundfamily::killed},
};

// A tag names a sound that the phrase is meant to be heard with; a missing file is silence in play.
void checkphrasesounds(Game& g, const UnitType& u, Findings& out) {
    std::string file = u.folder + "\\unit.txt";
    for (const PhraseFamily& f : kPhraseFamilies) {
        const PhraseSet& set = u.*(f.set);
        for (int k = 1; k <= set.count(); ++k) {
            for (int n : tagnumbers(set.items[k - 1].sounds)) {
                std::string sound = std::string(f.sounds + 1) + std::to_string(n) + ".mp3";
                if (!g.p.files().exists(u.folder + f.sounds + std::to_string(n) + ".mp3"))
                    out.warn(file, 0,
                             std::string(f.word) + " " + std::to_string(k) + " asks for sound [" + std::to_string(n) +
                                 "], but there is no " + sound);
            }
        }
    }
}

// The game never says or shows more than kMaxSpokenBytes of one message; a longer line (the texts
// the game speaks are refused long before that, so this is a comment or a line of no key) could only
// ever be heard in part.
void checklinelengths(const std::string& file, const std::vector<std::string>& lines, Findings& out) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > kMaxSpokenBytes)
            out.warn(file, static_cast<int>(i + 1),
                     "line of " + std::to_string(lines[i].size()) + " bytes; the game never says or shows more than " +
                         std::to_string(kMaxSpokenBytes) + " bytes at once");
}

// A NUL byte would cut every message its text is part of (the title and the voice take C strings):
// the game leaves NUL bytes out of every line it reads, and the author hears of each line that held one.
void checknulbytes(const std::string& file, Findings& out) {
    std::string bytes;
    if (read_stored(file, kMaxContentFileBytes, bytes) != FileRead::read || bytes.find('\0') == std::string::npos)
        return;
    int line = 1;
    bool told = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            ++line;
            told = false;
        } else if (c == '\0' && !told) {
            out.warn(file, line, "line holds a NUL byte; the game leaves it out");
            told = true;
        }
    }
}

void checkunitlines(Game& g, const UnitType& u, Findings& out) {
    std::string file = u.folder + "\\unit.txt", why;
    if (auto lines = readcontentlines(g.p.files(), file, why)) checklinelengths(file, *lines, out);
    checknulbytes(file, out);
}

// A rof so small that one charge holds more actions than any turn could finish: the game spends only
// a fixed number of them each turn.
void checkrate(const UnitType& u, Findings& out) {
    if (!(u.rof > 0) || 1 / u.rof <= kMaxCharge) return;
    out.warn(u.folder + "\\unit.txt", 0,
             "rof " + numtext(u.rof) + " charges more than " + numtext(kMaxCharge) +
                 " actions at once; the game cuts such a charge off at " + numtext(kMaxActionsOfRunawayCharge) +
                 " actions a turn");
}

// The game lays a mission when a new game begins and stops quietly at a line it cannot read; the
// author should hear of that line now. A path without a spots line keeps ten spots that the
// battlefield's loops may never reach.
void checkmissionmap(Game& g, const Mission& m, Findings& out) {
    std::string file = m.missionfolder + "\\mission.txt";
    std::string why;
    auto lines = readcontentlines(g.p.files(), file, why);
    if (!lines) return;  // the scan has said so already
    checklinelengths(file, *lines, out);
    checknulbytes(file, out);
    auto bf = std::make_unique<Battlefield>();
    clearmissionground(*bf);
    if (auto e = laymissionlines(*lines, *bf)) {
        out.warn(file, e->line, e->detail + "; the game lays the mission only up to this line");
        return;
    }
    if (bf->pathcount == 0) out.warn(file, 0, "the mission has no path lines");
    for (int path = 1; path <= bf->pathcount; ++path)
        if (bf->pathspots[path] > bf->maxspots)
            out.warn(file, 0, "path " + std::to_string(path) + " has no spots line");
}

// A missing cue is silence where the player expects to hear an event; a missing folder is said once.
void checkcues(Game& g, Findings& out) {
    std::vector<std::string> missing;
    for (const char* name : cue::all_sounds_folder_files)
        if (!g.p.files().exists(contentpath(g, name))) missing.push_back(contentpath(g, name));
    if (missing.size() == std::size(cue::all_sounds_folder_files)) {
        out.warn(contentpath(g, "\\sounds"), 0, "no sound cue is there; the game will be silent but for speech");
        return;
    }
    for (const std::string& file : missing) out.warn(file, 0, "the sound is missing");
}

// What the rating makes of each type's figures: the author sees the price their numbers give.
void listprices(const Game& g) {
    static const char* const sides[] = {"friend", "enemy", "both"};
    for (int t = 1; t <= g.units.unitcount; ++t) {
        const UnitType& u = g.units.unittypes[t];
        std::cout << u.name << ": " << unitkind(u.kind).word << ", "
                  << (u.side >= 0 && u.side <= 2 ? sides[u.side] : "?") << ", value " << u.value << ", costs "
                  << u.fluffy << " fluffy, " << u.confusion << " confusion, " << u.anger << " anger\n";
    }
}

int check(const FileRoots& roots, bool prices) {
    std::error_code ec;
    if (!std::filesystem::is_directory(native_path(roots.content.front()), ec)) {
        std::cout << roots.content.front() << ": no such folder\n";
        return 2;
    }
    // The system's real file back end, as the game reads the files.
    std::unique_ptr<Platform> platform = make_headless_platform(roots);
    auto game = std::make_unique<Game>(*platform);
    Game& g = *game;
    Findings out;
    // The longest first, so a player's folder inside another content folder is cut as a whole.
    out.roots = roots.content;
    for (std::string& root : out.roots)
        for (char& c : root)
            if (c == '\\') c = '/';
    std::sort(out.roots.begin(), out.roots.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });

    scanunits(g, [&out](const ContentProblem& p) { out.refused(p); });
    for (int t = 1; t <= g.units.unitcount; ++t) {
        checkphrasesounds(g, g.units.unittypes[t], out);
        checkrate(g.units.unittypes[t], out);
        checkunitlines(g, g.units.unittypes[t], out);
    }
    scanmissions(g, [&out](const ContentProblem& p) { out.refused(p); });
    for (int m = 1; m <= g.missions.missioncount; ++m) checkmissionmap(g, g.missions.missions[m], out);
    checkcues(g, out);
    if (prices) listprices(g);

    std::cout << g.units.unitcount << " unit types and " << g.missions.missioncount << " missions accepted; "
              << out.refusals << (out.refusals == 1 ? " error" : " errors") << " that the game reports, "
              << out.warnings << (out.warnings == 1 ? " warning" : " warnings") << ".\n";
    return out.refusals > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = program_arguments(argc, argv);
    bool prices = !args.empty() && args[0] == "--prices";
    if (prices) args.erase(args.begin());
    if (args.size() > 1 || (args.size() == 1 && (args[0] == "-h" || args[0] == "--help"))) {
        std::cout << "usage: grindlemoor-check [--prices] [program folder]\n"
                     "Reads every Units/*/unit.txt and Missions/*/mission.txt as the game does and prints\n"
                     "each problem as file: message or file:line: message. Exit status 1 when the game\n"
                     "would refuse a file. --prices also lists each accepted type's rating and prices.\n";
        return args.size() > 1 ? 2 : 0;
    }
    if (!args.empty()) return check(FileRoots{{args[0]}, args[0]}, prices);
    return check(posix_file_roots(executable_folder(), GM_DATA_RELATIVE), prices);
}
