// Speech mode 3 on Windows: JAWS's automation object, or UI Automation notifications for other readers.
#include <ole2.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <atomic>

#include "platform/windows/speech.h"

namespace gm {

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

namespace {

// A BSTR owned for the length of a call.
struct Bstr {
    explicit Bstr(const std::wstring& s) : b(::SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
    ~Bstr() { ::SysFreeString(b); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR b;
};

// JAWS, late-bound: its object is found by ProgID and its one method by name, so no vendor file is needed.
class JawsReader : public ScreenReader {
public:
    JawsReader(IDispatch* d, DISPID say) : d_(d), say_(say) {}
    ~JawsReader() override { d_->Release(); }
    JawsReader(const JawsReader&) = delete;
    JawsReader& operator=(const JawsReader&) = delete;

    bool say_string(const std::string& utf8, bool flush) override {
        Bstr text(wide(utf8));
        VARIANTARG args[2];  // in reverse order, as IDispatch takes them: SayString(text, flush)
        ::VariantInit(&args[0]);
        args[0].vt = VT_BOOL;
        args[0].boolVal = flush ? VARIANT_TRUE : VARIANT_FALSE;
        ::VariantInit(&args[1]);
        args[1].vt = VT_BSTR;
        args[1].bstrVal = text.b;
        DISPPARAMS params{args, nullptr, 2, 0};
        VARIANT result;
        ::VariantInit(&result);
        HRESULT hr =
            d_->Invoke(say_, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        bool refused = result.vt == VT_BOOL && result.boolVal == VARIANT_FALSE;
        ::VariantClear(&result);
        return SUCCEEDED(hr) && !refused;
    }

private:
    IDispatch* d_;
    DISPID say_;
};

std::unique_ptr<ScreenReader> make_jaws() {
    CLSID clsid;
    if (FAILED(::CLSIDFromProgID(L"FreedomSci.JawsApi", &clsid))) return nullptr;
    IDispatch* d = nullptr;
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d))) || !d)
        return nullptr;
    wchar_t name[] = L"SayString";
    LPOLESTR names[] = {name};
    DISPID say = 0;
    if (FAILED(d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &say))) {
        d->Release();
        return nullptr;
    }
    return std::make_unique<JawsReader>(d, say);
}

// UI Automation, looked up at run time: UiaRaiseNotificationEvent came with Windows 10 1709 and is
// missing from older systems (and from wine), where this way of speaking is simply absent.
// Values from Microsoft's documentation of the NotificationKind and NotificationProcessing enums.
constexpr int kNotificationKindOther = 4;
constexpr long kUiaRootObjectId = -25;  // WM_GETOBJECT's object id for UI Automation
constexpr int kProcessingAll = 2, kProcessingMostRecent = 3;
using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing, BSTR text, BSTR id);
using ReturnProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

struct Uia {
    RaiseNotification raise = nullptr;
    ReturnProvider answer = nullptr;
    HostProvider host = nullptr;
};

// The smallest provider a window can give: it stands for the window itself, with the window's own
// host provider supplying everything else.
class WindowProvider : public IRawElementProviderSimple {
public:
    WindowProvider(HWND hwnd, HostProvider host) : hwnd_(hwnd), host_(host) {}
    virtual ~WindowProvider() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRawElementProviderSimple)) {
            *out = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(enum ProviderOptions* out) override {
        if (!out) return E_POINTER;
        *out = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* out) override {
        if (!out) return E_POINTER;
        out->vt = VT_EMPTY;  // the host provider answers for the window
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
        if (!out) return E_POINTER;
        return host_(hwnd_, out);
    }

private:
    std::atomic<ULONG> refs_{1};
    HWND hwnd_;
    HostProvider host_;
};

// The window answers WM_GETOBJECT with our provider; SDL's window procedure does everything else.
// One game window per process, so one hook.
struct Hook {
    HWND hwnd = nullptr;
    WNDPROC previous = nullptr;
    WindowProvider* provider = nullptr;
    ReturnProvider answer = nullptr;
} g_hook;

LRESULT CALLBACK hooked(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_GETOBJECT && static_cast<long>(lp) == kUiaRootObjectId && g_hook.provider)
        return g_hook.answer(hwnd, wp, lp, g_hook.provider);
    return ::CallWindowProcW(g_hook.previous, hwnd, msg, wp, lp);
}

class UiaReader : public ScreenReader {
public:
    UiaReader(HWND hwnd, const Uia& uia) : uia_(uia), provider_(new WindowProvider(hwnd, uia.host)) {
        g_hook = Hook{hwnd, nullptr, provider_, uia.answer};
        g_hook.previous =
            reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hooked)));
    }
    ~UiaReader() override {
        if (g_hook.previous)
            ::SetWindowLongPtrW(g_hook.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hook.previous));
        // Tell UI Automation the provider is going before it is released.
        uia_.answer(g_hook.hwnd, 0, 0, nullptr);
        g_hook = Hook{};
        provider_->Release();
    }
    UiaReader(const UiaReader&) = delete;
    UiaReader& operator=(const UiaReader&) = delete;

    bool say_string(const std::string& utf8, bool flush) override {
        Bstr text(wide(utf8));
        Bstr id(L"Grindlemoor");
        return SUCCEEDED(uia_.raise(provider_, kNotificationKindOther, flush ? kProcessingMostRecent : kProcessingAll,
                                    text.b, id.b));
    }

private:
    Uia uia_;
    WindowProvider* provider_;
};

template <typename F>
F look_up(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

std::unique_ptr<ScreenReader> make_uia(HWND hwnd) {
    BOOL running = FALSE;
    if (!hwnd || !::SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) || !running) return nullptr;
    HMODULE core = ::LoadLibraryW(L"uiautomationcore.dll");  // kept loaded for the process
    if (!core) return nullptr;
    Uia uia;
    uia.raise = look_up<RaiseNotification>(core, "UiaRaiseNotificationEvent");
    uia.answer = look_up<ReturnProvider>(core, "UiaReturnRawElementProvider");
    uia.host = look_up<HostProvider>(core, "UiaHostProviderFromHwnd");
    if (!uia.raise || !uia.answer || !uia.host) return nullptr;
    return std::make_unique<UiaReader>(hwnd, uia);
}

}  // namespace

std::unique_ptr<ScreenReader> make_windows_screen_reader(HWND window) {
    if (auto jaws = make_jaws()) return jaws;
    return make_uia(window);
}

}  // namespace gm
