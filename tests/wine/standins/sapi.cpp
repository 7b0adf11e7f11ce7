// A stand-in SAPI 5 voice for the tests under wine: an in-process server of CLSID_SpVoice that logs
// every ISpVoice call (with its thread and apartment) and speaks nothing; SetVoice logs the token's
// name (the voices themselves are tokens in the prefix's registry, which wine's own category lists). Its settings, from the
// environment of the game:
//   GM_SAPI_LOG         the log file
//   GM_SAPI_REFUSE      an HRESULT every Speak returns, the first silent one included
//   GM_SAPI_FAIL_AFTER  N: Speak calls after the Nth (the first, silent one counted) fail with E_FAIL,
//                       as an engine that crashed mid-game...
//   GM_SAPI_FAIL_WHILE  ...and, when this is set, only while the file it names exists
//   GM_SAPI_SLOW_MS     a Speak takes this long to return...
//   GM_SAPI_SLOW_AFTER  ...after this many calls (0: from the first, silent one)
#include <windows.h>
#include <initguid.h>
#include <sapi.h>

#include "tests/wine/standins/log.h"

namespace {

using standin::log;
using standin::number;

void note(const std::string& line) { log("GM_SAPI_LOG", line); }

LONG g_calls = 0;  // Speak calls in this process, by every voice

class Voice : public ISpVoice {
public:
    Voice() { note("made"); }
    virtual ~Voice() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISpVoice) || IsEqualIID(riid, IID_ISpEventSource) ||
            IsEqualIID(riid, IID_ISpNotifySource)) {
            *out = static_cast<ISpVoice*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = ::InterlockedDecrement(&refs_);
        if (left == 0) {
            note("released");
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // ISpNotifySource
    HRESULT STDMETHODCALLTYPE SetNotifySink(ISpNotifySink*) override { return called("SetNotifySink"); }
    HRESULT STDMETHODCALLTYPE SetNotifyWindowMessage(HWND, UINT, WPARAM, LPARAM) override {
        return called("SetNotifyWindowMessage");
    }
    HRESULT STDMETHODCALLTYPE SetNotifyCallbackFunction(SPNOTIFYCALLBACK*, WPARAM, LPARAM) override {
        return called("SetNotifyCallbackFunction");
    }
    HRESULT STDMETHODCALLTYPE SetNotifyCallbackInterface(ISpNotifyCallback*, WPARAM, LPARAM) override {
        return called("SetNotifyCallbackInterface");
    }
    HRESULT STDMETHODCALLTYPE SetNotifyWin32Event() override { return called("SetNotifyWin32Event"); }
    HRESULT STDMETHODCALLTYPE WaitForNotifyEvent(DWORD) override { return called("WaitForNotifyEvent"); }
    HANDLE STDMETHODCALLTYPE GetNotifyEventHandle() override {
        called("GetNotifyEventHandle");
        return nullptr;
    }
    // ISpEventSource
    HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG, ULONGLONG) override { return called("SetInterest"); }
    HRESULT STDMETHODCALLTYPE GetEvents(ULONG, SPEVENT*, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        return called("GetEvents", S_FALSE);
    }
    HRESULT STDMETHODCALLTYPE GetInfo(SPEVENTSOURCEINFO*) override { return called("GetInfo"); }
    // ISpVoice
    HRESULT STDMETHODCALLTYPE SetOutput(IUnknown*, WINBOOL) override { return called("SetOutput"); }
    HRESULT STDMETHODCALLTYPE GetOutputObjectToken(ISpObjectToken**) override {
        return called("GetOutputObjectToken");
    }
    HRESULT STDMETHODCALLTYPE GetOutputStream(ISpStreamFormat**) override { return called("GetOutputStream"); }
    HRESULT STDMETHODCALLTYPE Pause() override { return called("Pause", S_OK); }
    HRESULT STDMETHODCALLTYPE Resume() override { return called("Resume", S_OK); }
    // The token's own name, as the game chose it; a null token is the default voice.
    HRESULT STDMETHODCALLTYPE SetVoice(ISpObjectToken* token) override {
        if (!token) return called("SetVoice default", S_OK);
        wchar_t* name = nullptr;
        std::string said = "?";
        if (SUCCEEDED(token->GetStringValue(nullptr, &name)) && name) {
            said = standin::utf8(name);
            ::CoTaskMemFree(name);
        }
        return called("SetVoice " + said, S_OK);
    }
    HRESULT STDMETHODCALLTYPE GetVoice(ISpObjectToken**) override { return called("GetVoice"); }
    HRESULT STDMETHODCALLTYPE Speak(LPCWSTR text, DWORD flags, ULONG* stream) override {
        if (stream) *stream = 1;
        LONG n = ::InterlockedIncrement(&g_calls);
        char head[64];
        std::snprintf(head, sizeof head, "Speak flags=0x%02lX", static_cast<unsigned long>(flags));
        note(std::string(head) + " text=" + standin::utf8(text));
        HRESULT refuse = static_cast<HRESULT>(number("GM_SAPI_REFUSE", 0));
        if (refuse) return refuse;
        long long fail_after = number("GM_SAPI_FAIL_AFTER", -1);
        if (fail_after >= 0 && n > fail_after && standin::while_file("GM_SAPI_FAIL_WHILE")) {
            note("Speak failed");
            return E_FAIL;
        }
        long long slow = number("GM_SAPI_SLOW_MS", 0);
        if (slow > 0 && n > number("GM_SAPI_SLOW_AFTER", 0)) {
            ::Sleep(static_cast<DWORD>(slow));
            note("Speak returned");
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SpeakStream(IStream*, DWORD, ULONG*) override { return called("SpeakStream"); }
    HRESULT STDMETHODCALLTYPE GetStatus(SPVOICESTATUS* status, LPWSTR* bookmark) override {
        if (status) *status = SPVOICESTATUS{};
        if (bookmark) *bookmark = nullptr;
        return called("GetStatus", S_OK);
    }
    HRESULT STDMETHODCALLTYPE Skip(LPCWSTR, LONG, ULONG* skipped) override {
        if (skipped) *skipped = 0;
        return called("Skip", S_OK);
    }
    HRESULT STDMETHODCALLTYPE SetPriority(SPVPRIORITY) override { return called("SetPriority", S_OK); }
    HRESULT STDMETHODCALLTYPE GetPriority(SPVPRIORITY* p) override {
        if (p) *p = SPVPRI_NORMAL;
        return called("GetPriority", S_OK);
    }
    HRESULT STDMETHODCALLTYPE SetAlertBoundary(SPEVENTENUM) override { return called("SetAlertBoundary", S_OK); }
    HRESULT STDMETHODCALLTYPE GetAlertBoundary(SPEVENTENUM* b) override {
        if (b) *b = SPEI_PHONEME;
        return called("GetAlertBoundary", S_OK);
    }
    HRESULT STDMETHODCALLTYPE SetRate(LONG rate) override {
        if (rate < -10 || rate > 10) return called("SetRate " + std::to_string(rate), E_INVALIDARG);
        rate_ = rate;
        return called("SetRate " + std::to_string(rate), S_OK);
    }
    HRESULT STDMETHODCALLTYPE GetRate(LONG* rate) override {
        if (rate) *rate = rate_;
        return called("GetRate", S_OK);
    }
    HRESULT STDMETHODCALLTYPE SetVolume(USHORT volume) override {
        if (volume > 100) return called("SetVolume " + std::to_string(volume), E_INVALIDARG);
        volume_ = volume;
        return called("SetVolume " + std::to_string(volume), S_OK);
    }
    HRESULT STDMETHODCALLTYPE GetVolume(USHORT* volume) override {
        if (volume) *volume = volume_;
        return called("GetVolume", S_OK);
    }
    HRESULT STDMETHODCALLTYPE WaitUntilDone(ULONG) override { return called("WaitUntilDone", S_OK); }
    HRESULT STDMETHODCALLTYPE SetSyncSpeakTimeout(ULONG) override { return called("SetSyncSpeakTimeout", S_OK); }
    HRESULT STDMETHODCALLTYPE GetSyncSpeakTimeout(ULONG* t) override {
        if (t) *t = 10000;
        return called("GetSyncSpeakTimeout", S_OK);
    }
    HANDLE STDMETHODCALLTYPE SpeakCompleteEvent() override {
        called("SpeakCompleteEvent");
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, WINBOOL* supported) override {
        if (supported) *supported = FALSE;
        return called("IsUISupported", S_OK);
    }
    HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG) override { return called("DisplayUI"); }

private:
    static HRESULT called(const std::string& what, HRESULT result = E_NOTIMPL) {
        note(what);
        return result;
    }

    LONG refs_ = 1;
    LONG rate_ = 0;
    USHORT volume_ = 100;
};

standin::Factory<Voice> g_factory;

}  // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    note("DllGetClassObject");
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_SpVoice)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }
