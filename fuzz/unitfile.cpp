// Fuzz target: any bytes as a unit.txt through the reader, the validation, the rating and the prices.
#include "content/unitfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/text.h"

namespace {

// Lines as the platform hands them over: split at LF, CR dropped, single-byte text made UTF-8.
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
    gm::UnitType u;
    auto error = gm::readunit(lines_of(data, size), u);
    for (const gm::PhraseSet* s : {&u.attackphrases, &u.killphrases, &u.hurtphrases, &u.killedphrases})
        if (s->count() > gm::kMaxPhrases) __builtin_trap();
    if (error) return 0;
    gm::setprices(u);
    if (u.value < 0) __builtin_trap();
    if (u.health < 10 || u.range < 0 || u.range > 9 || !(u.speed >= 0 && u.speed <= 5)) __builtin_trap();
    return 0;
}
