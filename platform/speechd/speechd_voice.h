// The system voice on speech-dispatcher.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace gm {

// A voice on the speech daemon, connecting (and starting the daemon when it is not running) on a
// thread of its own: the voice is `starting` until the daemon has greeted it, and `failed`, with the
// reason in its state, when the daemon cannot be reached or does not answer within three seconds.
// Null, with the reason in `error`, only when the voice's thread cannot be made.
std::unique_ptr<Voice> make_speechd_voice(std::string& error);
// The same with another bound on the daemon's answers, for tests.
std::unique_ptr<Voice> make_speechd_voice_within(std::string& error, std::chrono::milliseconds answer_within);

}  // namespace gm
