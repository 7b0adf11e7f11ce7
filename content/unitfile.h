// Reading one unit folder: the unit.txt line grammar, the validation, the prices, the sound counts.
// Pure functions over lines and listings, shared by the game's loader and the content checker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/contenterror.h"

namespace gm {

// "Unknown error while loading the character " + name + "."
std::string unknownunitmessage(const std::string& name);
// The name a message gives the type: its own, or while it has none, its folder's (an author with
// hundreds of folders must be told which one failed).
std::string messagename(const UnitType& u);

// Reads the lines of a unit.txt into u, which should start as a fresh record. Stops at the first line
// that cannot be read, as the game does; u then keeps what was read before it (the name as far as read).
std::optional<ContentError> readunitlines(const std::vector<std::string>& lines, UnitType& u);
// The line grammar, then the validation (reported at line 0): the thirteen tests in their order, the
// first that fails giving the message. What loadunits does with one file.
std::optional<ContentError> readunit(const std::vector<std::string>& lines, UnitType& u);

// value = valueof(u), then the percentage shares become prices, truncated toward zero.
void setprices(UnitType& u);
// The seven sound counts from the names of the files in the unit's folder (any letter case): per
// family the highest number 1..100 present, gaps allowed.
void countsounds(const std::vector<std::string>& filenames, UnitType& u);
// The name in a folder listing that is `wanted` in some letter case (the exact spelling first).
std::optional<std::string> findname(const std::vector<std::string>& filenames, const std::string& wanted);

// The whole scan of "\Units\" into g.units, each problem handed to `report` in scan order (loadunits
// gives back their messages). The picture strip is started afresh.
void scanunits(Game& g, const ProblemReport& report);

}  // namespace gm
