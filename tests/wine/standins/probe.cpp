// The tests' hands inside the wine session, where xdotool cannot reach:
//   probe screenreader on|off   tells the system a screen reader runs (or no longer does), kept in
//                               the prefix for every later program
//   probe answers SECONDS       sends the game's window an empty message every 20 ms for that long and
//                               prints how many it answered and the longest wait, as Windows itself
//                               asks a window whether it still responds
//   probe close                 asks the game's window to close, as its close button does
//   probe endsession            tells the game's window that the session ends (logoff)
//   probe hook SECONDS          logs every key the system's keyboard input carries for that long
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND game_window() {
    for (int i = 0; i < 100; ++i) {
        if (HWND w = ::FindWindowW(L"SDL_app", nullptr)) return w;
        ::Sleep(50);
    }
    return nullptr;
}

double now_ms() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

int answers(double seconds) {
    HWND w = game_window();
    if (!w) return std::puts("no window"), 2;
    int asked = 0, answered = 0;
    double longest = 0;
    const double end = now_ms() + seconds * 1000;
    while (now_ms() < end && ::IsWindow(w)) {
        DWORD_PTR r = 0;
        double t = now_ms();
        ++asked;
        if (::SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &r)) ++answered;
        double took = now_ms() - t;
        if (took > longest) longest = took;
        ::Sleep(20);
    }
    std::printf("answered %d of %d, longest %.1f ms\n", answered, asked, longest);
    return 0;
}

HHOOK g_hook;
LRESULT CALLBACK keys(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION) {
        auto* k = reinterpret_cast<KBDLLHOOKSTRUCT*>(lp);
        bool up = wp == WM_KEYUP || wp == WM_SYSKEYUP;
        std::printf("%s %lu%s\n", up ? "up" : "down", k->vkCode, (k->flags & LLKHF_INJECTED) ? " injected" : "");
        std::fflush(stdout);
    }
    return ::CallNextHookEx(g_hook, code, wp, lp);
}

int hook(double seconds) {
    g_hook = ::SetWindowsHookExW(WH_KEYBOARD_LL, keys, ::GetModuleHandleW(nullptr), 0);
    if (!g_hook) return std::puts("no hook"), 2;
    std::puts("hooked");
    std::fflush(stdout);
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
    MSG m;
    while (::GetTickCount() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    }
    ::UnhookWindowsHookEx(g_hook);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && !std::strcmp(argv[1], "screenreader")) {
        BOOL on = !std::strcmp(argv[2], "on");
        return ::SystemParametersInfoW(SPI_SETSCREENREADER, on, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) ? 0 : 1;
    }
    if (argc >= 3 && !std::strcmp(argv[1], "answers")) return answers(std::atof(argv[2]));
    if (argc >= 3 && !std::strcmp(argv[1], "hook")) return hook(std::atof(argv[2]));
    if (argc >= 2 && !std::strcmp(argv[1], "close")) {
        HWND w = game_window();
        return w && ::PostMessageW(w, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (argc >= 2 && !std::strcmp(argv[1], "endsession")) {
        HWND w = game_window();
        if (!w) return 1;
        DWORD_PTR r = 0;
        ::SendMessageTimeoutW(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &r);
        return ::SendMessageTimeoutW(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &r) ? 0 : 1;
    }
    std::fputs("usage: probe screenreader on|off | answers SECONDS | close | endsession | hook SECONDS\n", stderr);
    return 2;
}
