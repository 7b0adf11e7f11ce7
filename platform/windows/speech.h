// Speech on Windows: the SAPI 5 voice and the screen readers' interfaces.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace gm {

// UTF-8 as the game holds texts, in the UTF-16 that Windows takes.
std::wstring wide(const std::string& utf8);

// The SAPI 5 voice (ISpVoice), made and called on a thread of its own: the voice is `busy` until the
// engine is made and has taken a first, silent text, and `failed`, with the reason in its state, when
// it cannot be made, refuses to speak, or leaves a call unanswered for three seconds. `changed` is
// called (on another thread) whenever the state changes without the game asking. Null, with the
// reason in `error`, only when the voice's thread cannot be made.
std::unique_ptr<Voice> make_sapi_voice(std::function<void()> changed, std::string& error);

// Speech mode 3: JAWS's automation object when it answers; otherwise, when Windows reports a running
// screen reader, UI Automation notifications raised on the window; otherwise null.
std::unique_ptr<ScreenReader> make_windows_screen_reader(HWND window);

// Whether a screen reader runs: the system's screen-reader flag, or a known reader's process.
bool windows_screen_reader_running();

}  // namespace gm
