// Speech in a browser page: the Web Speech API voice and the live region, both carried out by the
// page's script (platform/web/page.js); this side only hands texts over.
#include <emscripten.h>

#include <cmath>

#include "platform/web/web.h"

// clang-format off
EM_JS(void, gm_live_region, (const char* text), {
    Module.gmLive(UTF8ToString(text));
});
EM_JS(void, gm_reader_says, (const char* text), {
    var t = UTF8ToString(text);
    Module.gmLive(t);
    document.title = t;
});
EM_JS(void, gm_voice_speak, (const char* text, int purge), {
    Module.gmVoice.speak(UTF8ToString(text), purge != 0);
});
EM_JS(void, gm_voice_rate, (double rate), {
    Module.gmVoice.rate = rate;
});
EM_JS(void, gm_voice_volume, (double volume), {
    Module.gmVoice.volume = volume;
});
// clang-format on

namespace gm {

namespace {

// The game's rates run from -10 to 10 as a desktop voice's do: each step of ten triples or thirds
// the speed. The page's voice takes a factor of its normal speed instead.
double page_rate(int rate) { return std::pow(3.0, rate / 10.0); }

class WebVoice : public Voice {
public:
    bool set_rate(int rate) override {
        if (rate < -10 || rate > 10) return false;
        gm_voice_rate(page_rate(rate));
        return true;
    }
    bool set_volume(int volume) override {
        if (volume < 0 || volume > 100) return false;
        gm_voice_volume(volume / 100.0);
        return true;
    }
    bool speak(const std::string& utf8, bool purge) override {
        gm_voice_speak(utf8.c_str(), purge ? 1 : 0);
        return true;
    }
    // The page takes every text at once: it speaks it, keeps it for the first key, or shows it in the
    // live region, so there is never anything to wait for and never a silence to report.
};

class LiveRegionReader : public ScreenReader {
public:
    // Into the page's title as well, as the title mode does; SDL keeps the window's own title.
    bool say_string(const std::string& utf8, bool) override {
        gm_reader_says(utf8.c_str());
        return true;
    }
};

}  // namespace

void live_region_says(const std::string& utf8) { gm_live_region(utf8.c_str()); }

std::unique_ptr<Voice> make_web_voice(std::string&) { return std::make_unique<WebVoice>(); }

std::unique_ptr<ScreenReader> make_live_region_reader() { return std::make_unique<LiveRegionReader>(); }

}  // namespace gm
