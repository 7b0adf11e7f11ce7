// The real platform on Linux: SDL2 window, SDL2_mixer sound, the speech-dispatcher voice.
#include "platform/linux/reader_probe.h"
#include "platform/mixer/mixer.h"
#include "platform/posix/disk.h"
#include "platform/posix/files.h"
#include "platform/real.h"
#include "platform/speechd/speechd_voice.h"

// The way from the program folder to the installed content pack, set by the build from its install
// folders. A program that was never installed finds nothing there and keeps its files beside it.
#ifndef GM_DATA_RELATIVE
#define GM_DATA_RELATIVE ""
#endif

namespace gm {

std::unique_ptr<Platform> make_real_platform(std::string& error) {
    BackEnds b;
    b.media = make_mixer_media;
    b.sounds = make_mixer_sounds;
    b.voice = [](std::function<void()> changed, std::string& error) {
        return make_speechd_voice(std::move(changed), error);
    };
    // No screen reader on this system offers a programming interface: speech mode 3 is never accepted.
    b.screen_reader_running = linux_screen_reader_running;
    b.roots = posix_file_roots(executable_folder(), GM_DATA_RELATIVE);
    b.font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return make_sdl_platform(b, error);
}

}  // namespace gm
