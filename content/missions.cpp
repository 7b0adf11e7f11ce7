// The mission list read from "\Missions\", and a mission laid over the battlefield for a new game.
#include <algorithm>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/ground.h"
#include "content/missionfile.h"
#include "content/unitfile.h"
#include "content/words.h"
#include "shell/game.h"

namespace gm {

namespace {

const std::string kTooManyMissions =
    "Too many missions.  Only the first " + std::to_string(kMaxMissions) + " were loaded.";

// A mission whose lines would not fit the battlefield's tables is refused here, where the author hears
// of it, rather than laid short in the middle of a new game.
std::optional<ContentError> refusal(const std::vector<std::string>& lines, Ground& scratch) {
    if (auto e = headerlimits(lines)) return e;
    clearmissionground(scratch);
    auto e = laymissionlines(lines, scratch);
    if (e && e->outsidetables) return e;
    return std::nullopt;
}

// The missions of one Missions folder, in name order. False once the list is full.
bool scanmissionfolders(Game& g, const std::string& root, const std::vector<std::string>& folders, Ground& scratch,
                        const ProblemReport& report) {
    MissionList& list = g.missions;
    Files& files = g.p.files();
    for (const std::string& name : folders) {
        std::string folder = root + "\\" + name;
        auto listing = files.list_files(folder);
        if (!listing || !findname(*listing, "mission.txt")) continue;
        if (list.missioncount >= kMaxMissions) {
            report({folder,
                    {0, kTooManyMissions,
                     "the list holds " + std::to_string(kMaxMissions) +
                         " missions; this folder and the rest are passed over"}});
            return false;
        }
        Mission& m = list.missions[++list.missioncount];
        m = Mission{};
        m.missionfolder = folder;
        std::string file = folder + "\\mission.txt";
        std::string why;
        auto lines = readcontentlines(files, file, why);
        std::optional<ContentError> fault;
        if (!lines) {
            fault = ContentError{0, {}, why};
        } else {
            readmissionheader(*lines, m);
            fault = refusal(*lines, scratch);
        }
        if (fault) {
            // Without a name of its own, or with one too long to say, the mission is named by its folder.
            bool named = !m.missionname.empty() && m.missionname.size() <= kMaxNameBytes;
            fault->message = unknownmissionmessage(named ? m.missionname : name);
            --list.missioncount;
            report({file, *fault});
            continue;
        }
        if (findname(*listing, "music.mp3")) m.missionmusic = 1;
    }
    return true;
}

}  // namespace

void scanmissions(Game& g, const ProblemReport& report) {
    g.units.List2.clear();
    auto scratch = std::make_unique<Ground>();
    // The shipped missions first, then a player's own.
    scancontentfolders(g.p.files(), "Missions", unknownmissionmessage("Missions"), report,
                       [&](const std::string& root, const std::vector<std::string>& folders) {
                           return scanmissionfolders(g, root, folders, *scratch, report);
                       });
}

std::vector<std::string> loadmissions(Game& g) {
    std::vector<std::string> messages;
    scanmissions(g, [&messages](const ContentProblem& p) { messages.push_back(p.error.message); });
    return messages;
}

}  // namespace gm
