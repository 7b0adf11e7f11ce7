// What every stand-in shares: its settings from the environment, and a log of every call it gets,
// one line each, written through at once (the game may be ended at any moment).
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace standin {

inline std::string setting(const char* name) {
    char buf[1024];
    DWORD n = ::GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// A number in C's notation (0x80004001 for an HRESULT).
inline long long number(const char* name, long long otherwise) {
    std::string s = setting(name);
    return s.empty() ? otherwise : std::strtoll(s.c_str(), nullptr, 0);
}

// True when the setting is unset or names a file that exists: a test switches a failure on and off
// by making and removing the file while the game runs.
inline bool while_file(const char* name) {
    std::string path = setting(name);
    return path.empty() || ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string utf8(const wchar_t* w, int length = -1) {
    if (!w) return "(null)";
    int n = ::WideCharToMultiByte(CP_UTF8, 0, w, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, w, length, out.data(), n, nullptr, nullptr);
    if (length < 0 && !out.empty()) out.pop_back();  // the terminating zero
    return out;
}

// Milliseconds since the stand-in was loaded, the calling thread, and whether it is the thread of the
// game's window.
inline std::string where() {
    static const ULONGLONG start = ::GetTickCount64();
    HWND game = ::FindWindowW(L"SDL_app", nullptr);
    DWORD window_thread = game ? ::GetWindowThreadProcessId(game, nullptr) : 0;
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    const char* apartment = "none";
    if (SUCCEEDED(::CoGetApartmentType(&type, &qualifier)))
        apartment = type == APTTYPE_STA || type == APTTYPE_MAINSTA ? "sta" : type == APTTYPE_MTA ? "mta" : "other";
    char buf[160];
    std::snprintf(buf, sizeof buf, "%llu thread=%lu window-thread=%s apartment=%s",
                  static_cast<unsigned long long>(::GetTickCount64() - start), ::GetCurrentThreadId(),
                  !game ? "unknown" : window_thread == ::GetCurrentThreadId() ? "yes" : "no", apartment);
    return buf;
}

inline void log(const char* setting_name, const std::string& line) {
    static CRITICAL_SECTION lock;
    static bool made = [] {
        ::InitializeCriticalSection(&lock);
        return true;
    }();
    (void)made;
    std::string path = setting(setting_name);
    if (path.empty()) return;
    std::string text = where() + " " + line + "\n";
    ::EnterCriticalSection(&lock);
    HANDLE h = ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        ::CloseHandle(h);
    }
    ::LeaveCriticalSection(&lock);
}

// A stand-in's object on one COM interface: its references counted from 1, the object deleted at the
// last Release; QueryInterface hands it out for IUnknown and for what `answers` names.
template <class Interface>
class Counted : public Interface {
public:
    virtual ~Counted() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || answers(riid)) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = ::InterlockedDecrement(&refs_);
        if (left == 0) {
            released();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

protected:
    virtual bool answers(REFIID riid) = 0;
    virtual void released() {}

private:
    LONG refs_ = 1;
};

// A class factory for one kind of object, as every in-process server has.
template <typename Object>
class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* o = new Object();
        HRESULT hr = o->QueryInterface(riid, out);
        o->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace standin
