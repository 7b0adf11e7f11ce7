// The speech output: one `sayit` for every message, in the four speech modes, and the probe of the
// screen reader's programming interface.
#include <algorithm>

#include "platform/utf8.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/shell.h"

namespace gm {

namespace {

constexpr int kChord[] = {vk::control, vk::shift, 'T'};  // the screen reader's read-the-title command

// No voice at all (none could be started) is a voice that failed: its texts go to the title.
bool voice_failed(Game& g) {
    if (!g.speech.sapivoice) return true;
    bool failed = false;
    quietly([&] {
        std::string reason;
        failed = g.speech.sapivoice->state(reason) == Voice::State::failed;
    });
    return failed;
}

// A screen reader announces title changes only, so a repeated message goes through a spaced variant.
void title_shows(Game& g, const std::string& tempm) {
    Window& w = g.p.window();
    bool repeated = false;
    quietly([&] { repeated = w.title() == tempm; });
    speaking(g);
    if (repeated) {
        quietly([&] { w.set_title(" " + tempm); });
        spoken(g);
        pump(g);
    }
    quietly([&] { w.set_title(tempm); });
    spoken(g);
}

// A text that waits its turn (a hint) cannot wait in the title, which shows one text: it joins the
// text on show, so that a screen reader reading the title hears the first text whole, not cut off by
// the second.
std::string joined(Game& g, const std::string& tempm) {
    if (!g.speech.titlejoins) return tempm;
    std::string shown;
    quietly([&] { shown = g.p.window().title(); });
    if (shown.empty() || shown == form_title(g)) return tempm;
    return std::string(cuttext(shown + "  " + tempm, kMaxSpokenBytes));
}

void chord_reads_title(Game& g) {
    Events& ev = g.p.events();
    g.speech.sendingkeys = 1;  // our own key handler sees the chord first and must leave it alone
    for (int k : kChord) quietly([&] { ev.inject_key(k, true); });
    pump(g);
    for (int k : kChord) quietly([&] { ev.inject_key(k, false); });
    g.speech.sendingkeys = 0;
    pump(g);
}

// True when the reader refused the text or failed on it.
bool reader_queues(Game& g, const std::string& tempm) {
    speaking(g);
    bool failed = false;
    quietly([&] {
        failed = true;
        if (g.speech.jawsapi) failed = !g.speech.jawsapi->say_string(tempm, false);
    });
    spoken(g);
    return failed && g.speech.jawsapi;
}

// While the chosen output fails, its texts are also shown in the title, where a screen reader or a
// sighted helper finds them; the title is given back once the output answers again.
void fall_back_to_title(Game& g, const std::string& tempm, bool failed) {
    if (failed) {
        title_shows(g, tempm);
        g.speech.titlefallback = true;
    } else if (g.speech.titlefallback) {
        g.speech.titlefallback = false;
        quietly([&] { g.p.window().set_title(form_title(g)); });
    }
}

// A voice that has stopped answering would leave the player in silence: until it speaks again its
// texts are also shown in the title, and the title is given back once the voice answers. Either
// happens before the key's held-back work (a sound to decode, the turn), which would otherwise keep a
// player without a voice waiting for the text. The title stands in only where it is not the chosen
// way already (`titleback` false: a voice that backs the title or a screen reader).
void voice_speaks(Game& g, const std::string& tempm, bool purge = true, bool titleback = true) {
    g.speech.lastvoiced = tempm;
    speaking(g);
    quietly([&] {
        if (g.speech.sapivoice) g.speech.sapivoice->speak(tempm, purge);  // purge cuts off the message still playing
    });
    const bool failed = titleback && voice_failed(g);
    if (titleback) fall_back_to_title(g, tempm, failed);
    if (!failed) spoken(g);  // else the title has said it is out
    pump(g);
}

// A message is kept whole for F2 and the history up to this length; a longer one is cut at a character.
constexpr size_t kLongestKept = 64 * 1024;

void remember(Game& g, const std::string& text) {
    auto& h = g.speech.history;
    size_t cut = std::min(text.size(), kLongestKept);
    if (cut < text.size()) cut = utf8::char_start(text, cut);
    h.push_back(text.substr(0, cut));
    while (h.size() > kHistoryLength) h.pop_front();
}

// Every text goes out from here, cut to what the title, the voice and a screen reader all take.
void deliver(Game& g, const std::string& message, bool purge) {
    std::string cut;
    if (message.size() > kMaxSpokenBytes) cut = cuttext(message, kMaxSpokenBytes);
    const std::string& tempm = cut.empty() ? message : cut;
    switch (g.speech.speechmode) {
        case speechmode::voice:
            voice_speaks(g, tempm, purge);
            break;
        case speechmode::title:
            title_shows(g, purge ? tempm : joined(g, tempm));
            g.speech.titlejoins = true;
            break;
        case speechmode::chord:
            title_shows(g, purge ? tempm : joined(g, tempm));
            g.speech.titlejoins = true;
            chord_reads_title(g);
            break;
        case speechmode::reader:
            fall_back_to_title(g, tempm, reader_queues(g, tempm));
            break;
        default:
            spoken(g);  // a damaged settings file: nothing can be delivered until Tab picks a mode
            break;
    }
    if (g.speech.alsovoice && g.speech.speechmode != speechmode::voice) voice_speaks(g, tempm, purge, false);
}

}  // namespace

std::string_view cuttext(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Back to the start of the character that would be split (a character has three continuation bytes at most).
    return text.substr(0, utf8::char_start(text, limit, 3));
}

void sayit(Game& g, const std::string& tempm) {
    remember(g, tempm);
    sayunrecorded(g, tempm);
}

void sayunrecorded(Game& g, const std::string& message) { deliver(g, message, true); }

void sayhint(Game& g, const std::string& text) {
    if (!g.speech.hints) return;
    remember(g, text);
    deliver(g, text, false);
}

void sayonvoice(Game& g, const std::string& text) {
    remember(g, text);
    voice_speaks(g, std::string(cuttext(text, kMaxSpokenBytes)), false);
}

void stopspeech(Game& g) {
    quietly([&] {
        if (g.speech.sapivoice) g.speech.sapivoice->stop();
    });
}

void speechchanged(Game& g) {
    if (g.speech.speechmode != speechmode::voice || g.speech.lastvoiced.empty()) return;
    const bool failed = voice_failed(g);
    if (failed != g.speech.titlefallback) fall_back_to_title(g, g.speech.lastvoiced, failed);
}

void loadjaws(Game& g) {
    g.speech.jawsavailable = -1;
    g.speech.jawsapi.reset();
    quietly([&] { g.speech.jawsapi = g.p.create_screen_reader(); });
    g.speech.jawsavailable = g.speech.jawsapi ? 1 : 0;
}

}  // namespace gm
