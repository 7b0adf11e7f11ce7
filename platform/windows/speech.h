// Speech on Windows: the SAPI 5 voice and the screen readers' interfaces.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace gm {

// UTF-8 as the game holds texts, in the UTF-16 that Windows takes.
std::wstring wide(const std::string& utf8);

// The SAPI 5 voice (ISpVoice) on the main thread's COM. Null, with the reason, when it cannot be made
// or cannot speak.
std::unique_ptr<Voice> make_sapi_voice(std::string& error);

// Speech mode 3: JAWS's automation object when it answers; otherwise, when Windows reports a running
// screen reader, UI Automation notifications raised on the window; otherwise null.
std::unique_ptr<ScreenReader> make_windows_screen_reader(HWND window);

// Whether a screen reader runs: the system's screen-reader flag, or a known reader's process.
bool windows_screen_reader_running();

}  // namespace gm
