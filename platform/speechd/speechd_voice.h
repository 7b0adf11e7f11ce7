// The system voice on speech-dispatcher.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace gm {

// A voice on the speech daemon, talked to from a thread of its own that connects (starting the daemon
// when it is not running): the voice is `busy` until the daemon has greeted it and while a request is
// out, and `failed`, with the reason in its state, when the daemon cannot be reached or has not
// answered within three seconds (GRINDLEMOOR_VOICE_BOUND_MS gives another bound, for the tests of the
// real program). After a lost connection the next request opens a new one. The modules and voices
// are listed on a connection and thread of their own. Null, with the reason in `error`, only when the
// voice's thread cannot be made. `changed` is called, from another thread, whenever the voice's state
// may have changed without a call of the game's: the daemon greeted it or would not, a text was
// refused or taken again, a request is out longer than the bound.
std::unique_ptr<Voice> make_speechd_voice(std::function<void()> changed, std::string& error);
// The same with another bound on the daemon's answers, for tests.
std::unique_ptr<Voice> make_speechd_voice_within(std::string& error, std::chrono::milliseconds answer_within,
                                                 std::function<void()> changed = {});

}  // namespace gm
