// The saved-game file layout: the game in progress as lines, and lines back into a checked scratch copy.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "content/content.h"

namespace gm {

struct Game;

// The largest attackcharge a saved game may hold: what any turn leaves, read back to 15 digits.
inline constexpr double kMostChargeLeft = 1;
// The most report the loaded field may write in its next turn, all units together, as the sum over
// its works, thefts and strikes of the longest line each could make. A full field of 5,250 units that
// act once a turn writes some 600 KB, a unit at rof 0.0001 (10,000 lines) about 1.2 MB; a file beyond
// it would make one turn run on for seconds and write tens of megabytes. Every turn's report is held to
// the same bound as it is written.
inline constexpr double kMostReportOfALoadedTurn = static_cast<double>(kMaxTurnReportBytes);

// The largest saved game that is read, and written: a long game's whole report is most of a file
// (a full field's turn adds some 600 KB), so this leaves room for hundreds of such turns while a file
// never costs the game more than a few times its size in memory.
inline constexpr std::size_t kMaxSaveBytes = std::size_t{128} << 20;

// Everything a saved game carries, read and checked before any of it touches the game in progress.
struct SavedGame {
    Mission mission;
    // Geometry, the spot cells 1..maxspots × 1..pathcount, pathspots and pathname 1..maxspots, the army,
    // the points, turn, and List5/List6. Nothing else of it is used.
    Battlefield bf;
    std::vector<UnitType> units;  // type u at units[u - 1]; only the fields the file carries
};

// The files of earlier versions, whose layouts differ: refused by their first line.
bool refusedversion(const std::string& firstline);

// The lines of the file for the game in progress; empty when the state lies outside the tables.
std::optional<std::vector<std::string>> savelines(const Game& g);

// The whole file read and checked; null when any line is missing, malformed or out of range.
std::unique_ptr<SavedGame> readsave(const std::vector<std::string>& lines);

// Replaces the game in progress by a checked saved game (its fields are moved out of `saved`).
void takesave(Game& g, SavedGame& saved);

}  // namespace gm
