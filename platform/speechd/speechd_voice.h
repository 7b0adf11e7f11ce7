// The system voice on speech-dispatcher.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace gm {

// Connects to the speech daemon (starting it when it is not running). Null, with the daemon's
// reason in `error`, when no connection can be made: then there is no voice.
std::unique_ptr<Voice> make_speechd_voice(std::string& error);

}  // namespace gm
