// The real platform for this machine: an SDL2 window, SDL2_mixer sound and a speech-dispatcher voice.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace gm {

// Opens the window. Null, with a reason, when no window can be made at all.
std::unique_ptr<Platform> make_real_platform(std::string& error);

}  // namespace gm
