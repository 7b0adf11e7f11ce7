// A stand-in uiautomationcore.dll for the tests under wine, loaded beside the game in place of wine's
// (which lacks notifications): it exports what the game looks up and logs each notification's text
// and processing. Settings from the environment:
//   GM_UIA_LOG     the log file
//   GM_UIA_RESULT  an HRESULT every notification returns (0 when unset)...
//   GM_UIA_RESULT_WHILE  ...and, when this is set, only while the file it names exists
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include "tests/wine/standins/log.h"

namespace {
void note(const std::string& line) { standin::log("GM_UIA_LOG", line); }
std::string text_of(BSTR b) { return b ? standin::utf8(b, static_cast<int>(::SysStringLen(b))) : "(null)"; }
}  // namespace

extern "C" HRESULT WINAPI UiaRaiseNotificationEvent(IUnknown* provider, int kind, int processing, BSTR text,
                                                    BSTR id) {
    note("Notification kind=" + std::to_string(kind) + " processing=" + std::to_string(processing) +
         " provider=" + (provider ? "yes" : "no") + " id=" + text_of(id) + " text=" + text_of(text));
    return standin::while_file("GM_UIA_RESULT_WHILE") ? static_cast<HRESULT>(standin::number("GM_UIA_RESULT", 0))
                                                       : S_OK;
}

extern "C" LRESULT WINAPI UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, IUnknown* provider) {
    note(std::string("ReturnRawElementProvider provider=") + (provider ? "yes" : "no"));
    return 0;
}

extern "C" HRESULT WINAPI UiaHostProviderFromHwnd(HWND, IUnknown** out) {
    note("HostProviderFromHwnd");
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    return S_OK;
}
