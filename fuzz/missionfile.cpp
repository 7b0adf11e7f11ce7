// Fuzz target: any bytes as a mission.txt through the header reader and the path, spots and tile lines.
#include "content/missionfile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/text.h"

namespace {

std::vector<std::string> lines_of(const uint8_t* data, size_t size) {
    std::string all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(gm::to_utf8(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto bf = std::make_unique<gm::Battlefield>();  // large: made once
    auto lines = lines_of(data, size);
    gm::Mission m;
    gm::readmissionheader(lines, m);
    gm::clearmissionground(*bf);
    gm::laymissionlines(lines, *bf);
    // Whatever was laid fits the tables the rest of the game indexes by.
    if (bf->pathcount < 0 || bf->pathcount > gm::kMaxPaths) __builtin_trap();
    if (bf->maxspots < 0 || bf->maxspots > gm::kMaxSpots) __builtin_trap();
    for (int path = 1; path <= gm::kMaxPaths; ++path)
        if (bf->pathspots[path] < 1 || bf->pathspots[path] > gm::kMaxSpots) __builtin_trap();
    return 0;
}
