// Wires the real platform to the game and runs the event loop.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/mixer/mixer.h"
#include "platform/real.h"
#include "platform/speechd/speechd_voice.h"
#include "shell/game.h"

// Leaks inside system libraries we call (D-Bus as SDL uses it, the speech library's own strings) are
// theirs; the leak checker of sanitizer builds keeps reporting every leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libspeechd.so\n"; }

int main() {
    // The back ends for this machine: an SDL window, SDL2_mixer sound, the speech-dispatcher voice.
    const gm::BackEnds back_ends{gm::make_mixer_media, gm::make_mixer_sounds, gm::make_speechd_voice};
    std::string error;
    std::unique_ptr<gm::Platform> platform = gm::make_sdl_platform(back_ends, error);
    if (!platform) {
        std::fprintf(stderr, "grindlemoor: %s\n", error.c_str());
        return 1;
    }
    auto game = std::make_unique<gm::Game>(*platform);
    gm::form_load(*game);
    gm::run(*game);
    return 0;
}
