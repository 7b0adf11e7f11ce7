// The ground of the battlefield as a mission lays it: the paths, their spots and names, and what each
// spot pays a defender standing on it.
#pragma once

#include <algorithm>
#include <string>

namespace gm {

inline constexpr int kMaxPaths = 35;
inline constexpr int kMaxSpots = 150;

template <typename T>
using SpotTable = T[kMaxPaths + 1][kMaxSpots + 1];  // [path][spot]; spot 0 is the base

struct Ground {
    int pathcount = 4;
    int maxspots = 10;
    int pathspots[kMaxSpots + 1] = {};  // indexed by path; the saved game carries 1..maxspots of it
    std::string pathname[kMaxSpots + 1];

    SpotTable<double> fluffytile = {};  // the income of each spot, in each kind of points
    SpotTable<double> confusiontile = {};
    SpotTable<double> angertile = {};
};

// The bounds of the field's tables, checked here and nowhere else: a damaged saved game may hold any
// counts, paths and spots, and every table is indexed only after one of these.

// The spot tables: (path, spot) may index a SpotTable. Spot 0 is the base.
inline bool onfield(int path, int spot) { return path >= 0 && path <= kMaxPaths && spot >= 0 && spot <= kMaxSpots; }

// A spot of a path proper: onfield without the base and without path 0, which no path uses. Only these
// have a cell in the picture, and the cursor stands only on these.
inline bool onpath(int path, int spot) { return path >= 1 && path <= kMaxPaths && spot >= 1 && spot <= kMaxSpots; }

// The tables of one row a path (pathname, pathspots) have kMaxSpots + 1 rows, as saved games have always
// laid pathspots out: path may index them. They are deeper than the paths, so every path of onfield has
// its row.
inline bool inpathtables(int path) { return path >= 0 && path <= kMaxSpots; }
static_assert(kMaxPaths <= kMaxSpots, "every path of the spot tables has its row in the path tables");

// The paths 1..pathsinuse and spots 1..spotsinuse that the turn, the keys and the picture walk: the
// ground's counts, kept within the tables.
inline int pathsinuse(const Ground& ground) { return std::clamp(ground.pathcount, 0, kMaxPaths); }
inline int spotsinuse(const Ground& ground) { return std::clamp(ground.maxspots, 0, kMaxSpots); }

}  // namespace gm
