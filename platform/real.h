// The real platform: an SDL2 window and SDL2_mixer sound, with the speech and files of the target system.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/roots.h"

struct SDL_Window;

namespace gm {

// The services that are made apart from the window. A factory left empty, or one that gives null,
// leaves that service silent: it then refuses every request.
struct BackEnds {
    // Gets the notifier to call, from any thread, when a channel has played to its end.
    std::function<std::unique_ptr<MediaChannels>(std::function<void(int channel)>)> media;
    std::function<std::unique_ptr<SoundBuffers>()> sounds;
    // Gets the notifier to call, from any thread, when the voice's state changes on its own (a request
    // failed, or has not been answered in time).
    std::function<std::unique_ptr<Voice>(std::function<void()> changed, std::string& error)> voice;
    // A screen reader's interface (speech mode 3), speaking about the given window; null when none answers.
    std::function<std::unique_ptr<ScreenReader>(SDL_Window* window)> screen_reader;
    // Whether a screen reader is running (platform/<system>/reader_probe.cpp); empty: taken as yes.
    std::function<bool()> screen_reader_running;
    // Called once the window is made, for what the system needs to know of it.
    std::function<void(SDL_Window* window)> window_made;
    // Sends a key as the keyboard would, to whatever listens to the keyboard; empty: into our own queue.
    std::function<void(int keycode, bool down)> send_key;
    // Where the content is read and the files are written; left empty, everything is beside the executable.
    FileRoots roots;
    // The font the picture's texts are drawn with; without it the texts are left out.
    std::string font_path;
    // Told every title the window is given, after it is set; empty: nobody else is told.
    std::function<void(const std::string& utf8)> title_shown;
    // Whether keys sent with send_key (or into our own queue) can reach a screen reader that reads the
    // title on a chord; false where nothing outside the program can be reached (a browser page).
    bool read_title_chord = true;
};

// Opens the window with the given back ends. Null, with a reason, when no window can be made at all.
// SDL keeps one window per process here: make one platform at a time.
std::unique_ptr<Platform> make_sdl_platform(const BackEnds& back_ends, std::string& error);

// The window with the back ends of the system the program was built for (platform/linux/system.cpp,
// platform/windows/system.cpp or platform/web/system.cpp, chosen by the build).
std::unique_ptr<Platform> make_real_platform(std::string& error);

}  // namespace gm
