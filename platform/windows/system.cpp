// The real platform on Windows: SDL2 window, SDL2_mixer sound, the SAPI 5 voice and screen readers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <objbase.h>

#include "platform/mixer/mixer.h"
#include "platform/posix/disk.h"
#include "platform/real.h"
#include "platform/windows/speech.h"

namespace gm {

namespace {

// COM for the SAPI voice and the screen readers, started once on the main thread for the process.
struct ComSession {
    HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComSession() {
        if (SUCCEEDED(hr)) ::CoUninitialize();
    }
};

HWND native_window(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return w && SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_WINDOWS ? info.info.win.window : nullptr;
}

// Keys as the keyboard sends them, to whichever window has the focus and to any screen reader that
// listens to the keyboard (the Control+Shift+T chord of speech mode 2).
void send_key(int keycode, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(keycode);
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(static_cast<UINT>(keycode), MAPVK_VK_TO_VSC));
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &in, sizeof in);
}

}  // namespace

std::unique_ptr<Platform> make_real_platform(std::string& error) {
    static ComSession com;
    BackEnds b;
    b.media = make_mixer_media;
    b.sounds = make_mixer_sounds;
    b.voice = make_sapi_voice;
    b.screen_reader = [](SDL_Window* w) { return make_windows_screen_reader(native_window(w)); };
    b.screen_reader_running = windows_screen_reader_running;
    b.send_key = send_key;
    // An unzipped game keeps everything in its own folder, wherever that is.
    const std::string folder = executable_folder();
    b.roots = FileRoots{{folder}, folder};
    b.font_path = folder + "/fonts/DejaVuSans.ttf";
    return make_sdl_platform(b, error);
}

}  // namespace gm
