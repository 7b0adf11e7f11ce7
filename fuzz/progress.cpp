// Fuzz target: progress.ini from any bytes never fails other than by its error, and every line of it
// reads back the same after being written once in the data-file number form.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "game/whole.h"
#include "platform/fake/fake.h"
#include "shell/numform.h"

namespace {

struct World {
    gm::TempFolder folder;
    gm::FakePlatform fake{folder.path(), 64, 48};
    std::unique_ptr<gm::Game> g = std::make_unique<gm::Game>(fake);
};

void check(bool ok) {
    if (!ok) std::abort();
}

// Written once, a value is in its settled form: reading and writing it again changes nothing.
void settles(const std::string& line) {
    gm::DataValue v = gm::readdata(line);
    if (v.kind == gm::DataValue::Kind::number) check(std::isfinite(v.number));
    std::string once = gm::dataline(v);
    gm::DataValue again = gm::readdata(once);
    check(again.kind == v.kind);
    check(gm::dataline(again) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World w;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(w.folder.path() + "/progress.ini", std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    w.g->speech = gm::SpeechState{};
    try {
        gm::loadprogress(*w.g);
    } catch (const std::runtime_error&) {
    }
    check(w.g->speech.speechmode >= -32768 && w.g->speech.speechmode <= 32767);
    check(w.g->speech.sapirate >= -32768 && w.g->speech.sapirate <= 32767);

    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        settles(bytes.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
