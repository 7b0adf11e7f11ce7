// The options: a table of rows, each a setting of its own line in options.ini, and the spoken list
// (F12) in which the player walks and changes them.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/shell.h"
#include "ui/keytable.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

constexpr const char* kOptions = "\\options.ini";
constexpr const char* kNewSuffix = ".new";
// A few short lines, and whatever a player or a later version adds: far more than that is not ours.
constexpr Files::LineLimits kOptionLimits{16 * 1024, 256};

// One setting. An on/off row holds 1 or 0; a number row a whole number from lowest to highest, which
// Left and Right change by step. get and set reach the setting where the game keeps it; set also puts a
// new value to work at once.
struct OptionRow {
    const char* name;     // its name in options.ini
    const char* label;    // as spoken: "Hints"
    const char* explain;  // what F1 says of it
    bool onoff;
    int lowest, highest, step, fallback;
    int (*get)(const Game&);
    void (*set)(Game&, int);
};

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
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The row a line of the file sets, or null for a line of no row (kept as it is).
const OptionRow* rowof(const std::string& line, std::string& value) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return nullptr;
    const std::string name = lower(trim(line.substr(0, eq)));
    for (const OptionRow& r : kRows)
        if (name == r.name) {
            value = trim(line.substr(eq + 1));
            return &r;
        }
    return nullptr;
}

std::optional<int> parse(const OptionRow& r, const std::string& text) {
    const std::string v = lower(text);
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

std::string valuetext(const OptionRow& r, int v) { return r.onoff ? (v ? "on" : "off") : std::to_string(v); }

std::string rowtext(const Game& g, const OptionRow& r) {
    const int v = r.get(g);
    return std::string(r.label) + ": " + (r.onoff ? (v ? "on" : "off") : std::to_string(v) + " percent") + ".";
}

int rowindex(const Game& g) { return std::clamp(g.menu.overlay.index, 0, kRowCount - 1); }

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
        if (const OptionRow* r = rowof(line, value))
            if (auto v = parse(*r, value)) r->set(g, *v);  // a damaged value keeps the row's default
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
        out.push_back(std::string(r->name) + "=" + valuetext(*r, r->get(g)));
    }
    for (int i = 0; i < kRowCount; ++i)
        if (!written[i]) out.push_back(std::string(kRows[i].name) + "=" + valuetext(kRows[i], kRows[i].get(g)));
    g.menu.optionlines = out;
    // Written beside the old file and moved over it, as progress.ini is.
    return g.p.files().write_beside(writablepath(g, kOptions), kNewSuffix, out);
}

void stepvolume(Game& g, bool music, int step) {
    changevolume(g, music, step);
    quietly([&] { saveoptions(g); });  // a file that cannot be written changes nothing here
}

void openoptions(Game& g) {
    auto& o = g.menu.overlay;
    o = ListOverlay{};
    o.kind = overlay::options;
    o.index = 0;
    o.boxes = g.shell.boxes.size();
    sayunrecorded(g, "Options, " + std::to_string(kRowCount) +
                         " rows.  Up and Down walk them, Left, Right or Enter change a value, F1 explains a row, "
                         "Escape or F12 leaves.  " +
                         rowtext(g, kRows[0]));
}

void optionswalk(Game& g, int keycode) {
    int& i = g.menu.overlay.index;
    if (keycode == vk::home)
        i = 0;
    else if (keycode == vk::end)
        i = kRowCount - 1;
    else if (keycode == vk::up)
        i = std::max(rowindex(g) - 1, 0);
    else
        i = std::min(rowindex(g) + 1, kRowCount - 1);
    sayunrecorded(g, rowtext(g, kRows[i]));
}

// Left and Right stop at the ends; Enter goes round, so one key reaches every value.
void optionchange(Game& g, int keycode) {
    const OptionRow& r = kRows[rowindex(g)];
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

void optionexplain(Game& g) { sayunrecorded(g, kRows[rowindex(g)].explain); }

std::string optionswhere(const Game& g) {
    const int i = rowindex(g);
    return rowtext(g, kRows[i]) + "  " + std::to_string(i + 1) + " of " + std::to_string(kRowCount) + ".";
}

void closeoptions(Game& g) {
    g.menu.overlay = ListOverlay{};
    sayunrecorded(g, "Options closed.");
    saywherenow(g);
}

}  // namespace gm
