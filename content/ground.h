// The ground of the battlefield as a mission lays it: the paths, their spots and names, and what each
// spot pays a defender standing on it.
#pragma once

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

}  // namespace gm
