// The real platform in a browser page: SDL2 on the page's canvas, SDL2_mixer sound through Web Audio,
// the browser's voice, the live region for screen readers, and files in the browser's storage.
#include <SDL.h>

#include "platform/mixer/mixer.h"
#include "platform/real.h"
#include "platform/web/web.h"

namespace gm {

std::unique_ptr<Platform> make_real_platform(std::string& error) {
    // Keys are taken from the canvas alone, so the page's buttons keep theirs; the page keeps the
    // browser's own use of the game's keys away while the canvas has the focus.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    BackEnds b;
    b.media = make_mixer_media;
    b.sounds = make_mixer_sounds;
    b.voice = [](std::function<void()>, std::string& error) { return make_web_voice(error); };
    b.screen_reader = [](SDL_Window*) { return make_live_region_reader(); };
    // The page's title is the window's; a text shown there for a screen reader is put into the live
    // region too, which is what screen readers in a browser announce.
    b.title_shown = live_region_says;
    // A page cannot send keys to a screen reader outside it: the read-title chord cannot exist.
    b.read_title_chord = false;
    // The content pack and the font are preloaded into the page's memory; what the game writes lives
    // in the browser's storage, mounted by the page before the program starts.
    b.roots = FileRoots{{"/content"}, kStoredFolder};
    b.font_path = "/fonts/DejaVuSans.ttf";
    return make_sdl_platform(b, error);
}

}  // namespace gm
