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

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/wine/standins/log.h"

namespace {

using standin::log;
using standin::number;

void note(const std::string& line) { log("GM_SAPI_LOG", line); }

LONG g_calls = 0;  // Speak calls in this process, by every voice

class Voice : public standin::Counted<ISpVoice> {
public:
    Voice() { note("made"); }

    bool answers(REFIID riid) override {
        return IsEqualIID(riid, IID_ISpVoice) || IsEqualIID(riid, IID_ISpEventSource) ||
               IsEqualIID(riid, IID_ISpNotifySource);
    }
    void released() override { note("released"); }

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

    LONG rate_ = 0;
    USHORT volume_ = 100;
};

standin::Factory<Voice> g_factory;

// The voice category, for the tests of the player's choice of voice: two voices of our own, listed by
// a token category of CLSID_SpObjectTokenCategory (registered to this library only by the test that
// needs it). Each token answers its name (the default value) and its Attributes' Language.
// SAPI's "not found" (kNotFound in the SDK's sperror.h, which mingw lacks) and the end of a list.
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x8004503AL);
constexpr HRESULT kNoMore = static_cast<HRESULT>(0x80045039L);

wchar_t* co_string(const std::wstring& s) {
    auto* out = static_cast<wchar_t*>(::CoTaskMemAlloc((s.size() + 1) * sizeof(wchar_t)));
    if (out) std::memcpy(out, s.c_str(), (s.size() + 1) * sizeof(wchar_t));
    return out;
}

// Every ISpDataKey call refused but the string values of `values` (the default value under "").
template <class Interface>
class Key : public standin::Counted<Interface> {
public:
    explicit Key(std::vector<std::pair<std::wstring, std::wstring>> values) : values_(std::move(values)) {}
    HRESULT STDMETHODCALLTYPE SetData(LPCWSTR, ULONG, const BYTE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetData(LPCWSTR, ULONG*, BYTE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStringValue(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStringValue(LPCWSTR name, LPWSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        const std::wstring wanted = name ? name : L"";
        for (const auto& [n, v] : values_)
            if (n == wanted) {
                *value = co_string(v);
                return *value ? S_OK : E_OUTOFMEMORY;
            }
        return kNotFound;
    }
    HRESULT STDMETHODCALLTYPE SetDWORD(LPCWSTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDWORD(LPCWSTR, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenKey(LPCWSTR name, ISpDataKey** key) override {
        if (!key) return E_POINTER;
        *key = nullptr;
        if (!name || std::wstring(name) != L"Attributes" || attributes_.empty()) return kNotFound;
        *key = new Key<ISpDataKey>(attributes_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateKey(LPCWSTR, ISpDataKey**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteKey(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteValue(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumKeys(ULONG, LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumValues(ULONG, LPWSTR*) override { return E_NOTIMPL; }

protected:
    bool answers(REFIID riid) override { return IsEqualIID(riid, IID_ISpDataKey) || matches(riid); }
    virtual bool matches(REFIID) { return false; }
    std::vector<std::pair<std::wstring, std::wstring>> values_, attributes_;
};

class Token : public Key<ISpObjectToken> {
public:
    Token(std::wstring id, std::wstring name, std::wstring language) : Key({{L"", name}}), id_(std::move(id)) {
        attributes_ = {{L"Language", std::move(language)}, {L"Name", std::move(name)}};
    }
    HRESULT STDMETHODCALLTYPE SetId(LPCWSTR, LPCWSTR, WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR* id) override {
        if (!id) return E_POINTER;
        *id = co_string(id_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCategory(ISpObjectTokenCategory**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, DWORD, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStorageFileName(REFCLSID, LPCWSTR, LPCWSTR, ULONG, LPWSTR*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RemoveStorageFileName(REFCLSID, LPCWSTR, WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Remove(const CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, IUnknown*, WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG, IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MatchesAttributes(LPCWSTR, WINBOOL*) override { return E_NOTIMPL; }

protected:
    bool matches(REFIID riid) override { return IsEqualIID(riid, IID_ISpObjectToken); }

private:
    std::wstring id_;
};

ISpObjectToken* make_token(ULONG i) {
    const wchar_t* base = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\";
    if (i == 0) return new Token(std::wstring(base) + L"GmVoiceAlpha", L"Gm Voice Alpha", L"409");
    if (i == 1) return new Token(std::wstring(base) + L"GmVoiceBeta", L"Gm Voice Beta", L"407");
    return nullptr;
}
constexpr ULONG kTokens = 2;

class Tokens : public standin::Counted<IEnumSpObjectTokens> {
public:
    bool answers(REFIID riid) override { return IsEqualIID(riid, IID_IEnumSpObjectTokens); }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, ISpObjectToken** out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG n = 0;
        while (n < count && at_ < kTokens) out[n++] = make_token(at_++);
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        at_ = std::min(at_ + count, kTokens);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        at_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumSpObjectTokens**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Item(ULONG i, ISpObjectToken** out) override {
        if (!out) return E_POINTER;
        *out = make_token(i);
        return *out ? S_OK : kNoMore;
    }
    HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) override {
        if (!count) return E_POINTER;
        *count = kTokens;
        return S_OK;
    }

private:
    ULONG at_ = 0;
};

class Category : public Key<ISpObjectTokenCategory> {
public:
    Category() : Key({}) { note("category made"); }
    HRESULT STDMETHODCALLTYPE SetId(LPCWSTR id, WINBOOL) override {
        voices_ = id && std::wstring(id) == SPCAT_VOICES;
        note("category SetId " + standin::utf8(id ? id : L""));
        return voices_ ? S_OK : kNotFound;
    }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDataKey(SPDATAKEYLOCATION, ISpDataKey**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumTokens(LPCWSTR, LPCWSTR, IEnumSpObjectTokens** out) override {
        if (!out) return E_POINTER;
        *out = voices_ ? new Tokens() : nullptr;
        return voices_ ? S_OK : E_UNEXPECTED;
    }
    HRESULT STDMETHODCALLTYPE SetDefaultTokenId(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDefaultTokenId(LPWSTR*) override { return E_NOTIMPL; }

protected:
    bool matches(REFIID riid) override { return IsEqualIID(riid, IID_ISpObjectTokenCategory); }

private:
    bool voices_ = false;
};

standin::Factory<Category> g_categories;

}  // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    note("DllGetClassObject");
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualCLSID(clsid, CLSID_SpObjectTokenCategory)) return g_categories.QueryInterface(riid, out);
    if (!IsEqualCLSID(clsid, CLSID_SpVoice)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }
