// The browser page's own services: its live region, its voice and its storage.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace gm {

// Puts the text into the page's live region (assertive), in place of what it holds; a text equal to
// the last is announced again, since it arrives as a new node. (The voice's fallback in page.js puts a
// text that waits its turn beside the last instead.)
void live_region_says(const std::string& utf8);

// Speech mode 0: the browser's own voice (Web Speech API). A page may speak only once the player has
// touched it, so what comes before the first key waits for it; a browser without speech synthesis,
// or whose synthesis fails, has the texts put into the live region instead.
std::unique_ptr<Voice> make_web_voice(std::string& error);

// Speech mode 3: every text into the live region, where any screen reader that reads the page finds
// it, and into the page's title.
std::unique_ptr<ScreenReader> make_live_region_reader();

// The folder that lives in the browser's storage, and the wait until what was written there is kept
// there (kept across reloads). False when the storage failed.
inline constexpr const char* kStoredFolder = "/grindlemoor";
bool keep_stored_files();

}  // namespace gm
