// Wires the real platform of the target system to the game and runs the event loop.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/whole.h"
#include "platform/real.h"

// Leaks inside system libraries we call (D-Bus as SDL uses it, the speech library's own strings) are
// theirs; the leak checker of sanitizer builds keeps reporting every leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libspeechd.so\n"; }
// The speech library's leak is allocated inside glibc (vasprintf), which the fast unwinder cannot walk
// out of: only the full unwinder reaches the library that the suppression names. Without it every run
// in which no daemon could be reached would end with the leak checker's status 1.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

int main() {
    std::string error;
    std::unique_ptr<gm::Platform> platform = gm::make_real_platform(error);
    if (!platform) {
        std::fprintf(stderr, "grindlemoor: %s\n", error.c_str());
        return 1;
    }
    auto game = std::make_unique<gm::Game>(*platform);
    // GRINDLEMOOR_TRACE=file: one line per key with its moments, for measuring the program from outside.
    if (const char* trace = std::getenv("GRINDLEMOOR_TRACE")) game->shell.trace.file = trace;
    gm::form_load(*game);
    gm::run(*game);
    return 0;
}
