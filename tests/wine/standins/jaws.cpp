// A stand-in for JAWS's automation object (ProgID FreedomSci.JawsApi) for the tests under wine: an
// in-process server whose SayString logs the text and the flush flag. Settings from the environment:
//   GM_JAWS_LOG     the log file
//   GM_JAWS_RESULT  "false": SayString answers false, as a reader that refuses the text; "fail": the
//                   call itself fails
//   GM_JAWS_RESULT_WHILE  when set, GM_JAWS_RESULT holds only while the file it names exists
#include <windows.h>
#include <oleauto.h>

#include "tests/wine/standins/log.h"

// {6E1B2C7A-43D5-4F0B-9A1E-2C5D7B8E9F10}: the stand-in's own class, which the ProgID names.
static const CLSID kJawsStandin = {0x6e1b2c7a, 0x43d5, 0x4f0b, {0x9a, 0x1e, 0x2c, 0x5d, 0x7b, 0x8e, 0x9f, 0x10}};

namespace {

constexpr DISPID kSayString = 1;

void note(const std::string& line) { standin::log("GM_JAWS_LOG", line); }

class Jaws : public standin::Counted<IDispatch> {
public:
    Jaws() { note("made"); }
    bool answers(REFIID riid) override { return IsEqualIID(riid, IID_IDispatch); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (n) *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (count != 1 || !names || !ids) return E_INVALIDARG;
        note("GetIDsOfNames " + standin::utf8(names[0]));
        if (::lstrcmpiW(names[0], L"SayString") != 0) {
            ids[0] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = kSayString;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        if (id != kSayString || !(flags & DISPATCH_METHOD) || !params) return DISP_E_MEMBERNOTFOUND;
        if (params->cArgs != 2 || params->rgvarg[1].vt != VT_BSTR || params->rgvarg[0].vt != VT_BOOL)
            return DISP_E_TYPEMISMATCH;
        const BSTR text = params->rgvarg[1].bstrVal;
        note(std::string("SayString flush=") + (params->rgvarg[0].boolVal ? "1" : "0") +
             " text=" + standin::utf8(text, static_cast<int>(::SysStringLen(text))));
        const std::string answer =
            standin::while_file("GM_JAWS_RESULT_WHILE") ? standin::setting("GM_JAWS_RESULT") : std::string();
        if (answer == "fail") return E_FAIL;
        if (result) {
            ::VariantInit(result);
            result->vt = VT_BOOL;
            result->boolVal = answer == "false" ? VARIANT_FALSE : VARIANT_TRUE;
        }
        return S_OK;
    }
};

standin::Factory<Jaws> g_factory;

}  // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    note("DllGetClassObject");
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, kJawsStandin)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }
