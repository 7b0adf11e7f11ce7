// Whether a screen reader runs: the system's screen-reader flag, or the process of a known reader.
#include <windows.h>
#include <tlhelp32.h>

#include <cwctype>
#include <string>

#include "platform/windows/speech.h"

namespace gm {

namespace {

// Readers that do not always raise the system's flag, by their program's name.
constexpr const wchar_t* kReaders[] = {L"nvda.exe", L"jfw.exe", L"narrator.exe", L"zt.exe"};

bool known_reader(const wchar_t* exe) {
    std::wstring name(exe);
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    for (const wchar_t* r : kReaders)
        if (name == r) return true;
    return false;
}

bool reader_process_runs() {
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    bool found = false;
    for (BOOL more = ::Process32FirstW(snap, &e); more && !found; more = ::Process32NextW(snap, &e))
        found = known_reader(e.szExeFile);
    ::CloseHandle(snap);
    return found;
}

}  // namespace

bool windows_screen_reader_running() {
    BOOL flag = FALSE;
    if (::SystemParametersInfoW(SPI_GETSCREENREADER, 0, &flag, 0) && flag) return true;
    return reader_process_runs();
}

}  // namespace gm
