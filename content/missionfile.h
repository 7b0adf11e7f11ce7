// Reading missions: the name and description for the mission list, and the path, spots and tile lines
// laid over the battlefield. Pure functions shared by the game's loaders and the content checker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/contenterror.h"
#include "content/ground.h"

namespace gm {

// "Unknown error while loading the mission " + name + "."
std::string unknownmissionmessage(const std::string& name);

// The first "name=" or "description=" line longer than its limit (kMaxNameBytes, kMaxTextBytes): the
// mission list refuses such a file (outsidetables is set).
std::optional<ContentError> headerlimits(const std::vector<std::string>& lines);
// The "name=" and "description=" lines (any letter case, the last of each wins).
void readmissionheader(const std::vector<std::string>& lines, Mission& m);
// Bare ground before a mission is laid: no tiles on paths 1..35, spots 1..150; no paths; ten spots each.
void clearmissionground(Ground& bf);
// Lays the path, spots and tile lines over bf, stopping at the first line that fails (what was laid
// before it stays, as in the game). An error with outsidetables set is a mission that would not fit
// the tables (a path above 35, more than 150 spots); the other errors are lines the game stops at
// quietly (among them spots of 0 or below, a tile outside the tables, an amount beyond 1E+15).
std::optional<ContentError> laymissionlines(const std::vector<std::string>& lines, Ground& bf);

// The whole scan of "\Missions\" into g.missions, each problem handed to `report` in scan order
// (loadmissions gives back their messages). A mission that would not fit the tables is refused.
void scanmissions(Game& g, const ProblemReport& report);

}  // namespace gm
