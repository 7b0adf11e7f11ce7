// The real platform for this machine: an SDL2 window, SDL2_mixer sound and a speech-dispatcher voice.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace gm {

// The services that are made apart from the window. A factory left empty, or one that gives null,
// leaves that service silent: it then refuses every request.
struct BackEnds {
    // Gets the notifier to call, from any thread, when a channel has played to its end.
    std::function<std::unique_ptr<MediaChannels>(std::function<void(int channel)>)> media;
    std::function<std::unique_ptr<SoundBuffers>()> sounds;
    std::function<std::unique_ptr<Voice>(std::string& error)> voice;
};

// Opens the window with the given back ends. Null, with a reason, when no window can be made at all.
// SDL keeps one window per process here: make one platform at a time.
std::unique_ptr<Platform> make_sdl_platform(const BackEnds& back_ends, std::string& error);

// The window with the SDL2_mixer sound and the speech-dispatcher voice.
std::unique_ptr<Platform> make_real_platform(std::string& error);

}  // namespace gm
