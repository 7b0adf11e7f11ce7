// The options: a table of rows, each a setting of its own line in options.ini, and the spoken list
// (F12) in which the player walks and changes them.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "content/words.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/shell.h"
#include "ui/keytable.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

constexpr const char* kOptions = "\\options.ini";
// A few short lines, and whatever a player or a later version adds: far more than that is not ours.
constexpr Files::LineLimits kOptionLimits{16 * 1024, 256};

// One setting. An on/off row holds 1 or 0; a number row a whole number from lowest to highest, which
// Left and Right change by step. get and set reach the setting where the game keeps it; set also puts a
// new value to work at once.
// The rows of the voice's own choices also hold a name (the voice, the module) rather than a number,
// and are written to the file only once they differ from the default or stood in it already.
enum class Choosing { no, voice, module, pitch };

struct OptionRow {
    const char* name;     // its name in options.ini
    const char* label;    // as spoken: "Hints"
    const char* explain;  // what F1 says of it
    bool onoff;
    int lowest, highest, step, fallback;
    int (*get)(const Game&);
    void (*set)(Game&, int);
    Choosing choosing = Choosing::no;
};

// A voice's or module's name from the file: a line is bounded already, a name is far shorter.
constexpr std::size_t kMaxChoiceName = 200;

Voice* gamevoice(const Game& g) { return g.speech.sapivoice.get(); }

// The screen reader speaks the game's texts in the modes of the title and the reader's interface, in
// its own voice; the game's voice is heard there only when no reader is (alsovoice).
bool readervoice(const Game& g) {
    return g.speech.speechmode >= speechmode::title && g.speech.speechmode <= speechmode::reader &&
           !g.speech.alsovoice;
}

void givepitch(Game& g, int v) {
    g.speech.pitch = v;
    quietly([&] {
        if (Voice* voice = gamevoice(g); voice && voice->has_pitch()) voice->set_pitch(v);
    });
}

void givevoicevolume(Game& g, int v) {
    g.speech.sapivolume = v;
    quietly([&] {
        if (g.speech.sapivoice) g.speech.sapivoice->set_volume(v);
    });
}

// The default loudness of the effects and the music sits well below the voice's (measured RMS in a
// recording of the first turns of the default mission), so that no cue drowns a word.
const OptionRow kRows[] = {
    {"hints", "Hints",
     "Hints: short spoken guidance after the game's own texts, saying where you are and how to go on.  Off gives the "
     "game's own texts only.",
     true, 0, 1, 1, 1, [](const Game& g) { return g.speech.hints ? 1 : 0; },
     [](Game& g, int v) { g.speech.hints = v != 0; }},
    {"effects", "Effects volume",
     "Effects volume: the loudness of every sound but the music, from 0 to 100 percent.  F7 and F8 change it "
     "anywhere.",
     false, 0, 100, 10, kDefaultEffectsVolume, [](const Game& g) { return g.audio.effectsvolume; },
     [](Game& g, int v) {
         g.audio.effectsvolume = v;
         applyvolumes(g);
     }},
    {"music", "Music volume",
     "Music volume: the loudness of a mission's music, from 0 to 100 percent.  F9 and F10 change it anywhere.",
     false, 0, 100, 10, kDefaultMusicVolume, [](const Game& g) { return g.audio.musicvolume; },
     [](Game& g, int v) {
         g.audio.musicvolume = v;
         applyvolumes(g);
     }},
    {"voicevolume", "Voice volume",
     "Voice volume: the loudness of the system voice, from 0 to 100 percent.  A screen reader keeps its own.", false,
     0, 100, 10, 100, [](const Game& g) { return g.speech.sapivolume; }, givevoicevolume},
    {"voicename", "Voice",
     "Voice: the voice that speaks, from the voices installed, the system's default first.  Each says a sample as "
     "you reach it.",
     false, 0, 0, 1, 0, [](const Game&) { return 0; }, [](Game& g, int) { g.speech.voicename.clear(); },
     Choosing::voice},
    {"pitch", "Pitch",
     "Pitch: how high the voice speaks, from 0 to 100 percent; 50 is the voice's own.", false, 0, 100, 10, 50,
     [](const Game& g) { return g.speech.pitch; }, givepitch, Choosing::pitch},
    {"module", "Speech module",
     "Speech module: the speech engine of speech-dispatcher, such as espeak-ng.  Each engine has its own voices.",
     false, 0, 0, 1, 0, [](const Game&) { return 0; }, [](Game& g, int) { g.speech.voicemodule.clear(); },
     Choosing::module},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The row a line of the file sets, or null for a line of no row (kept as it is).
const OptionRow* rowof(const std::string& line, std::string& value) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return nullptr;
    const std::string name = words::lower(trim(line.substr(0, eq)));
    for (const OptionRow& r : kRows)
        if (name == r.name) {
            value = trim(line.substr(eq + 1));
            return &r;
        }
    return nullptr;
}

std::optional<int> parse(const OptionRow& r, const std::string& text) {
    const std::string v = words::lower(text);
    if (r.onoff) {
        if (v == "on") return 1;
        if (v == "off") return 0;
        return std::nullopt;
    }
    if (v.empty() || v.size() > 6 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int n = std::stoi(v);
    if (n < r.lowest || n > r.highest) return std::nullopt;
    return n;
}

std::string valuetext(const Game& g, const OptionRow& r) {
    if (r.choosing == Choosing::voice) return g.speech.voicename;
    if (r.choosing == Choosing::module) return g.speech.voicemodule;
    const int v = r.get(g);
    return r.onoff ? (v ? "on" : "off") : std::to_string(v);
}

bool atdefault(const Game& g, const OptionRow& r) { return r.choosing != Choosing::no && valuetext(g, r) == (r.choosing == Choosing::pitch ? "50" : ""); }

std::string voicetext(const Voice::Choice& c) {
    return c.language.empty() ? c.name : c.name + ", " + c.language;
}

// What a row of the voice's choices says, or empty for a plain number row.
std::string choicetext(const Game& g, const OptionRow& r) {
    if (r.choosing == Choosing::no) return "";
    const std::string label = r.label;
    if (readervoice(g)) return label + ": your screen reader speaks with its own voice.";
    Voice* v = gamevoice(g);
    switch (r.choosing) {
        case Choosing::voice: {
            const std::vector<Voice::Choice> voices = v ? v->voices() : std::vector<Voice::Choice>{};
            if (voices.empty() && v && !v->choices_known()) return "Voice: the installed voices are still being listed.";
            if (voices.empty()) return "Voice: the system's default; no other voice is offered here.";
            if (g.speech.voicename.empty()) return "Voice: the system's default.";
            for (const Voice::Choice& c : voices)
                if (c.name == g.speech.voicename) return "Voice: " + voicetext(c) + ".";
            return "Voice: " + g.speech.voicename + ".";
        }
        case Choosing::module:
            if (v && v->modules().empty() && !v->choices_known())
                return "Speech module: the modules are still being listed.";
            if (!v || v->modules().empty()) return "Speech module: only speech-dispatcher has modules.";
            return g.speech.voicemodule.empty() ? "Speech module: the default." : "Speech module: " + g.speech.voicemodule + ".";
        case Choosing::pitch:
            if (!v || !v->has_pitch()) return "Pitch is not available with this voice.";
            return "";
        case Choosing::no: break;
    }
    return "";
}

std::string rowtext(const Game& g, const OptionRow& r) {
    std::string choice;
    quietly([&] { choice = choicetext(g, r); });
    if (!choice.empty()) return choice;
    const int v = r.get(g);
    return std::string(r.label) + ": " + (r.onoff ? (v ? "on" : "off") : std::to_string(v) + " percent") + ".";
}

// The rows of the voice's choices are there when the voice offers the choice (and the pitch row beside
// a choice of voices, to say there is none); the rows shown stay put while the options are open.
bool offered(const Game& g, const OptionRow& r) {
    if (r.choosing == Choosing::no) return true;
    bool shown = false;
    quietly([&] {
        Voice* v = gamevoice(g);
        if (!v) return;
        switch (r.choosing) {
            case Choosing::voice: shown = v->offers_choices(); break;
            case Choosing::pitch: shown = v->has_pitch() || v->offers_choices(); break;
            // Only speech-dispatcher has modules; its rows are there while its lists are still coming.
            case Choosing::module: shown = v->has_pitch() && v->offers_choices(); break;
            case Choosing::no: break;
        }
    });
    return shown;
}

int shown(const Game& g) { return std::max(static_cast<int>(g.menu.overlay.rows.size()), 1); }

int rowindex(const Game& g) { return std::clamp(g.menu.overlay.index, 0, shown(g) - 1); }

const OptionRow& rowat(const Game& g, int i) {
    const auto& rows = g.menu.overlay.rows;
    return i >= 0 && i < static_cast<int>(rows.size()) ? kRows[rows[static_cast<size_t>(i)]] : kRows[0];
}

}  // namespace

int optionrows() { return kRowCount; }

void loadoptions(Game& g) {
    for (const OptionRow& r : kRows) r.set(g, r.fallback);
    g.menu.optionlines.clear();
    std::optional<std::vector<std::string>> lines;
    bool there = false;
    quietly([&] {
        Files& f = g.p.files();
        const std::string path = writablepath(g, kOptions);
        there = f.exists(path);
        Files::Oversize over = Files::Oversize::no;
        if (there) lines = f.read_lines_within(path, kOptionLimits, over);
    });
    if (!there) {
        // The volumes of an earlier version, once: from the first change on they are kept here.
        if (loadvolumes(g)) applyvolumes(g);
        return;
    }
    if (!lines) return;  // unreadable or far too large: the defaults, and the file is written anew on a change
    g.menu.optionlines = *lines;
    for (const std::string& line : *lines) {
        std::string value;
        const OptionRow* r = rowof(line, value);
        if (r && (r->choosing == Choosing::voice || r->choosing == Choosing::module)) {
            if (value.size() <= kMaxChoiceName)
                (r->choosing == Choosing::voice ? g.speech.voicename : g.speech.voicemodule) = value;
        } else if (r) {
            if (auto v = parse(*r, value)) r->set(g, *v);  // a damaged value keeps the row's default
        }
    }
}

bool saveoptions(Game& g) {
    std::vector<std::string> out;
    std::vector<bool> written(kRowCount, false);
    // The file as it was, each row's line with its value now and every other line as it stood.
    for (const std::string& line : g.menu.optionlines) {
        std::string value;
        const OptionRow* r = rowof(line, value);
        if (!r) {
            out.push_back(line);
            continue;
        }
        const auto at = static_cast<size_t>(r - kRows);
        if (written[at]) continue;  // a row named twice is kept once
        written[at] = true;
        out.push_back(std::string(r->name) + "=" + valuetext(g, *r));
    }
    for (int i = 0; i < kRowCount; ++i)
        if (!written[i] && !atdefault(g, kRows[i]))
            out.push_back(std::string(kRows[i].name) + "=" + valuetext(g, kRows[i]));
    g.menu.optionlines = out;
    return g.p.files().write_beside(writablepath(g, kOptions), kSettingsNewSuffix, out);
}

void stepvolume(Game& g, bool music, int step) {
    sayit(g, changevolume(g, music, step));
    quietly([&] { saveoptions(g); });  // a file that cannot be written changes nothing here
}

void openoptions(Game& g) {
    auto& o = g.menu.overlay;
    o = ListOverlay{};
    o.kind = overlay::options;
    o.index = 0;
    o.boxes = g.shell.boxes.size();
    for (int i = 0; i < kRowCount; ++i)
        if (offered(g, kRows[i])) o.rows.push_back(i);
    sayunrecorded(g, "Options, " + std::to_string(shown(g)) +
                         " rows.  Up and Down walk them, Left, Right or Enter change a value, F1 explains a row, "
                         "Escape or F12 leaves.  " +
                         rowtext(g, rowat(g, 0)));
    // The engine's lists are asked for the first time the options open (after their first words: the
    // speech daemon answers no one while it lists a module's voices), or at start-up when a choice is
    // kept; a list that came back empty is asked for again.
    quietly([&] {
        Voice* v = g.speech.sapivoice.get();
        if (v && v->offers_choices() && v->voices().empty() && v->choices_known()) v->ask_choices();
    });
}

void optionswalk(Game& g, int keycode) {
    int& i = g.menu.overlay.index;
    if (keycode == vk::home)
        i = 0;
    else if (keycode == vk::end)
        i = shown(g) - 1;
    else if (keycode == vk::up)
        i = std::max(rowindex(g) - 1, 0);
    else
        i = std::min(rowindex(g) + 1, shown(g) - 1);
    sayunrecorded(g, rowtext(g, rowat(g, i)));
}

// The voice's and module's rows walk the engine's list, the default first; a voice is put to work as
// it is reached, so the row's text that follows is its sample.
bool changechoice(Game& g, const OptionRow& r, int keycode) {
    Voice* voice = gamevoice(g);
    if (!voice || readervoice(g)) return true;
    std::vector<std::string> names{""};
    if (r.choosing == Choosing::voice)
        for (const Voice::Choice& c : voice->voices()) names.push_back(c.name);
    else
        for (const std::string& m : voice->modules()) names.push_back(m);
    if (names.size() == 1) return true;
    std::string& held = r.choosing == Choosing::voice ? g.speech.voicename : g.speech.voicemodule;
    const auto found = std::find(names.begin(), names.end(), held);
    const int last = static_cast<int>(names.size()) - 1;
    const int at = found == names.end() ? 0 : static_cast<int>(found - names.begin());
    int next = at;
    if (keycode == vk::left)
        next = std::max(at - 1, 0);
    else if (keycode == vk::right)
        next = std::min(at + 1, last);
    else
        next = at >= last ? 0 : at + 1;
    if (next == at && found != names.end()) return false;
    held = names[static_cast<size_t>(next)];
    if (r.choosing == Choosing::voice) {
        voice->set_voice(held);
    } else {
        voice->set_module(held);
        g.speech.voicename.clear();  // every module has voices of its own
    }
    return true;
}

// Left and Right stop at the ends; Enter goes round, so one key reaches every value.
void optionchange(Game& g, int keycode) {
    const OptionRow& r = rowat(g, rowindex(g));
    if (r.choosing == Choosing::voice || r.choosing == Choosing::module ||
        (r.choosing == Choosing::pitch && (readervoice(g) || !gamevoice(g) || !gamevoice(g)->has_pitch()))) {
        bool changed = false;
        quietly([&] { changed = r.choosing != Choosing::pitch && changechoice(g, r, keycode); });
        sayit(g, rowtext(g, r));
        if (changed) quietly([&] { saveoptions(g); });
        return;
    }
    const int v = r.get(g);
    int next = v;
    if (r.onoff)
        next = v ? 0 : 1;
    else if (keycode == vk::left)
        next = std::max(v - r.step, r.lowest);
    else if (keycode == vk::right)
        next = std::min(v + r.step, r.highest);
    else
        next = v >= r.highest ? r.lowest : std::min(v + r.step, r.highest);
    r.set(g, next);
    sayit(g, rowtext(g, r));
    quietly([&] { saveoptions(g); });
}

void optionexplain(Game& g) { sayunrecorded(g, rowat(g, rowindex(g)).explain); }

std::string optionswhere(const Game& g) {
    const int i = rowindex(g);
    return rowtext(g, rowat(g, i)) + "  " + std::to_string(i + 1) + " of " + std::to_string(shown(g)) + ".";
}

void applyvoicechoice(Game& g) {
    Voice* v = gamevoice(g);
    if (!v) return;
    if (!g.speech.voicemodule.empty()) v->set_module(g.speech.voicemodule);
    if (!g.speech.voicename.empty()) v->set_voice(g.speech.voicename);
    if (g.speech.pitch != 50 && v->has_pitch()) v->set_pitch(g.speech.pitch);
}

void checkvoicechoice(Game& g) {
    Voice* v = gamevoice(g);
    if (!v || readervoice(g)) return;
    std::string gone;
    if (!g.speech.voicemodule.empty()) {
        const std::vector<std::string> modules = v->modules();
        if (!modules.empty() && std::find(modules.begin(), modules.end(), g.speech.voicemodule) == modules.end()) {
            gone = "The speech module " + g.speech.voicemodule + " is not installed; the default speaks.";
            g.speech.voicemodule.clear();
            g.speech.voicename.clear();
            v->set_module("");
        }
    }
    if (!g.speech.voicename.empty()) {
        const std::vector<Voice::Choice> voices = v->voices();
        const auto kept = [&](const Voice::Choice& c) { return c.name == g.speech.voicename; };
        if (std::none_of(voices.begin(), voices.end(), kept)) {
            gone = "The voice " + g.speech.voicename + " is not installed; the system's default speaks.";
            g.speech.voicename.clear();
            v->set_voice("");
        }
    }
    // The file keeps the player's choice, should the voice come back.
    if (!gone.empty()) sayit(g, gone);
}

void closeoptions(Game& g) {
    g.menu.overlay = ListOverlay{};
    sayunrecorded(g, "Options closed.");
    saywherenow(g);
}

}  // namespace gm
