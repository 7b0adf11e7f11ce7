// Fuzz target: any bytes as a unit.txt through the reader, the validation, the rating and the prices.
#include "content/unitfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gm::UnitType u;
    auto error = gm::readunit(gm::text_lines(std::string(reinterpret_cast<const char*>(data), size)), u);
    for (const gm::PhraseSet* s : {&u.attackphrases, &u.killphrases, &u.hurtphrases, &u.killedphrases})
        if (s->count() > gm::kMaxPhrases) __builtin_trap();
    if (error) return 0;
    gm::setprices(u);
    if (u.value < 0) __builtin_trap();
    if (u.health < 10 || u.range < 0 || u.range > 9 || !(u.speed >= 0 && u.speed <= 5)) __builtin_trap();
    return 0;
}
