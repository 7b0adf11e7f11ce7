// The real platform on Windows: SDL2 window, SDL2_mixer sound, the SAPI 5 voice and screen readers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <objbase.h>
#include <shlobj.h>

#include <filesystem>
#include <system_error>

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

// The console's Ctrl+C and Ctrl+Break, its window closed, logoff and shutdown end the game as closing
// its window does. The handler runs on a thread of the system's: it only posts the quit.
BOOL WINAPI console_ends(DWORD) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    return TRUE;
}

// The session ending (logoff, shutdown) is told to the window, which SDL does not pass on: it ends
// the game at once, whatever the voice's thread is doing.
WNDPROC g_sdl_proc = nullptr;
LRESULT CALLBACK session_watch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ENDSESSION && wp) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return 0;
    }
    return ::CallWindowProcW(g_sdl_proc, hwnd, msg, wp, lp);
}

void watch_session(SDL_Window* w) {
    HWND hwnd = native_window(w);
    if (!hwnd || g_sdl_proc) return;
    g_sdl_proc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&session_watch)));
}

// %APPDATA%\Grindlemoor: the player's own folder on Windows, roaming with the player's profile.
std::string player_folder() {
    PWSTR appdata = nullptr;
    std::string out;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &appdata)) && appdata && *appdata)
        out = utf8_path(std::filesystem::path(appdata) / L"Grindlemoor");
    ::CoTaskMemFree(appdata);
    return out;
}

// An unzipped game keeps everything in its own folder; one unzipped where the player cannot write
// (Program Files, a read-only share) reads its content there and keeps the player's files in the
// player's folder, whose own Units\ and Missions\ are read after the shipped ones.
FileRoots windows_file_roots(const std::string& program_folder) {
    RootFacts facts;
    facts.program_folder = program_folder;
    std::error_code ec;
    facts.program_has_content = std::filesystem::is_directory(native_path(program_folder) / L"Units", ec) ||
                                std::filesystem::is_directory(native_path(program_folder) / L"Missions", ec);
    facts.program_writable = folder_writable(program_folder);
    facts.player_folder = player_folder();
    return choose_roots(facts);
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
    b.window_made = watch_session;
    ::SetConsoleCtrlHandler(console_ends, TRUE);
    b.screen_reader = [](SDL_Window* w) { return make_windows_screen_reader(native_window(w)); };
    b.screen_reader_running = windows_screen_reader_running;
    b.send_key = send_key;
    const std::string folder = executable_folder();
    b.roots = windows_file_roots(folder);
    b.font_path = folder + "/fonts/DejaVuSans.ttf";
    return make_sdl_platform(b, error);
}

}  // namespace gm
