// Wires the real platform to the game and runs the event loop.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/mixer/mixer.h"
#include "platform/real.h"
#include "platform/speechd/speechd_voice.h"
#include "shell/game.h"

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
