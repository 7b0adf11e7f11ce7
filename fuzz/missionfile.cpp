// Fuzz target: any bytes as a mission.txt through the header reader and the path, spots and tile lines.
#include "content/missionfile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto bf = std::make_unique<gm::Ground>();  // large: made once
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto lines = gm::text_lines(bytes);
    // The count the file reader checks against its limit is the count of lines it hands on.
    if (lines.size() != gm::count_lines(bytes)) __builtin_trap();
    gm::Mission m;
    gm::readmissionheader(lines, m);
    gm::clearmissionground(*bf);
    gm::laymissionlines(lines, *bf);
    // Whatever was laid fits the tables the rest of the game indexes by.
    if (bf->pathcount < 0 || bf->pathcount > gm::kMaxPaths) __builtin_trap();
    if (bf->maxspots < 0 || bf->maxspots > gm::kMaxSpots) __builtin_trap();
    for (int path = 1; path <= gm::kMaxPaths; ++path)
        if (bf->pathspots[path] < 1 || bf->pathspots[path] > gm::kMaxSpots) __builtin_trap();
    for (int path = 0; path <= gm::kMaxPaths; ++path)
        for (int spot = 0; spot <= gm::kMaxSpots; ++spot)
            if (!(std::fabs(bf->fluffytile[path][spot]) <= 1e15) ||
                !(std::fabs(bf->confusiontile[path][spot]) <= 1e15) || !(std::fabs(bf->angertile[path][spot]) <= 1e15))
                __builtin_trap();
    return 0;
}
