// What is wrong with a content file, in the form the loaders show and the content checker prints.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace gm {

struct ContentError {
    int line = 0;                // 1-based line of the file; 0 for the file as a whole
    std::string message;         // the game's own message, exactly as its message box shows it
    std::string detail;          // what is wrong, in an author's words ("health value does not read as a number")
    bool outsidetables = false;  // a mission that does not fit the battlefield's tables: the mission list refuses it
};

// A problem met while a content folder is scanned: the file (full stored path) and what is wrong with it.
struct ContentProblem {
    std::string file;
    ContentError error;
};
using ProblemReport = std::function<void(const ContentProblem&)>;

// The lines of a unit.txt or mission.txt within the content file limits; nothing when it cannot be
// read or is too long, with `why` in an author's words ("unit.txt is longer than ...").
std::optional<std::vector<std::string>> readcontentlines(Files& files, const std::string& file, std::string& why);

// The `kind` folder ("Units", "Missions") of every content folder, the shipped pack's first: `visit`
// is handed each one ("<content folder>\Units") with the names of its subfolders in name order, the
// same on every file system, so that a type or mission has the same number everywhere. A visit that
// gives false ends the scan. Only the shipped pack's folder must be there: when it cannot be listed,
// `report` hears so with `message`; a player's own that cannot be listed is passed over.
void scancontentfolders(
    Files& files, const std::string& kind, const std::string& message, const ProblemReport& report,
    const std::function<bool(const std::string& folder, const std::vector<std::string>& names)>& visit);

}  // namespace gm
