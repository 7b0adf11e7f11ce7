// The system voice on Windows: SAPI 5's ISpVoice, its rate and volume scales taken as they are.
#include <windows.h>
// initguid.h before sapi.h: it makes sapi.h define CLSID_SpVoice and IID_ISpVoice here, not only declare them.
#include <initguid.h>
#include <sapi.h>

#include <cstdio>

#include "platform/windows/speech.h"

namespace gm {

namespace {

std::string hresult(const char* what, HRESULT hr) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " (error 0x%08lX).", static_cast<unsigned long>(hr));
    return what + std::string(buf);
}

class SapiVoice : public Voice {
public:
    explicit SapiVoice(ISpVoice* v) : v_(v) {}
    ~SapiVoice() override { v_->Release(); }
    SapiVoice(const SapiVoice&) = delete;
    SapiVoice& operator=(const SapiVoice&) = delete;

    // SAPI's rate runs from -10 to 10 like the game's, so it is passed through unmapped.
    bool set_rate(int rate) override { return rate >= -10 && rate <= 10 && SUCCEEDED(v_->SetRate(rate)); }
    bool set_volume(int volume) override {
        return volume >= 0 && volume <= 100 && SUCCEEDED(v_->SetVolume(static_cast<USHORT>(volume)));
    }
    bool speak(const std::string& utf8, bool purge) override {
        const std::wstring text = wide(utf8);
        DWORD flags = SPF_ASYNC | SPF_IS_NOT_XML | (purge ? SPF_PURGEBEFORESPEAK : 0);
        return SUCCEEDED(v_->Speak(text.c_str(), flags, nullptr));
    }

private:
    ISpVoice* v_;
};

}  // namespace

std::unique_ptr<Voice> make_sapi_voice(std::string& error) {
    ISpVoice* v = nullptr;
    HRESULT hr = ::CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&v));
    if (FAILED(hr) || !v) {
        error = hresult("The SAPI voice could not be made", hr);
        return nullptr;
    }
    // A voice with no engine behind it is made but refuses to speak: ask it once, silently, now.
    hr = v->Speak(L"", SPF_ASYNC | SPF_IS_NOT_XML | SPF_PURGEBEFORESPEAK, nullptr);
    if (FAILED(hr)) {
        v->Release();
        error = hresult("The SAPI voice cannot speak", hr);
        return nullptr;
    }
    return std::make_unique<SapiVoice>(v);
}

}  // namespace gm
