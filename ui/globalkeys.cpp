// The keys that work everywhere: help, the last message and the history, where am I, the threat
// overview and the sound gallery. Help and the gallery are spoken lists laid over the game.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio.h"
#include "audio/cues.h"
#include "battle/battle.h"
#include "battle/spot.h"
#include "content/content.h"
#include "shell/numform.h"
#include "shell/shell.h"
#include "ui/keytable.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

bool gameinprogress(const Game& g) { return g.bf.spawnrate != 0; }

void openlist(Game& g, int kind, std::vector<std::string> lines, std::vector<std::string> sounds) {
    auto& o = g.menu.overlay;
    o.kind = kind;
    o.index = -1;
    o.boxes = g.shell.boxes.size();
    o.lines = std::move(lines);
    o.sounds = std::move(sounds);
}

// Up and Left go back, Down and Right on, Home and End to the ends; the list stops at its ends.
void walklist(Game& g, int keycode) {
    auto& o = g.menu.overlay;
    const int n = static_cast<int>(o.lines.size());
    if (n == 0) return;
    if (keycode == vk::home)
        o.index = 0;
    else if (keycode == vk::end)
        o.index = n - 1;
    else if (keycode == vk::up || keycode == vk::left)
        o.index = std::max(o.index - 1, 0);
    else
        o.index = std::min(o.index + 1, n - 1);
    sayunrecorded(g, o.lines[o.index]);
}

std::string count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// ---- where am I

std::string fieldwhere(Game& g) {
    const int path = g.cursor.cursorpath, spot = g.cursor.cursorspot;
    std::string text =
        pathlabel(g, path) + ", spot " + std::to_string(spot) + ", turn " + std::to_string(g.bf.turn) + ".";
    if (!onfield(path, spot)) return text;
    if (inpathtables(path) && spot == g.bf.pathspots[path]) text += "  Invaders enter here.";
    if (spot == g.bf.maxspots) return text + "  You may not place defenders on this location.";
    if (g.bf.occupant[path][spot] > 0) return text + occupantline(g, path, spot);  // as the arrows tell it
    const std::string yields =
        yieldsentence({g.bf.fluffytile[path][spot], g.bf.confusiontile[path][spot], g.bf.angertile[path][spot]});
    return text + (yields.empty() ? "  Defending this location produces nothing."
                                  : "  Defending this location produces " + yields + " points each turn.");
}

// ---- the gallery

struct Cue {
    const char* means;
    const char* file;
};
constexpr Cue kCues[] = {
    {"Turn begins", cue::beginturn},
    {"Turn ends", cue::endturn},
    {"Fluffy points gained", cue::fluffy},
    {"Confusion points gained", cue::confusion},
    {"Anger points gained", cue::anger},
    {"Victory", cue::victory},
    {"Store opens", cue::openstore},
    {"Store closes", cue::closestore},
    {"Report opens", cue::openreport},
    {"Report closes", cue::closereport},
    {"Speech mode: the voice", cue::sapi},
    {"Speech mode: the window title", cue::nvda},
    {"Speech mode: the window title, read by the screen reader's key", cue::we},
    {"Speech mode: the screen reader", cue::jaws},
};

Event key_of(const KeyEntry& k) {
    Event e;
    e.kind = EventKind::key;
    e.keycode = k.keycode;
    e.shift = k.mods == kAnyMods ? 0 : k.mods;
    return e;
}

bool iswav(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".wav";
}

}  // namespace

// ---- help

void openhelp(Game& g) {
    const Place place = currentplace(g);
    std::vector<std::string> lines;
    // Only what acts here and now: no "close the current game" while none is open.
    for (const KeyEntry& k : keytable())
        if (k.place == place && actsnow(k, g)) lines.push_back(helpline(k));
    for (const KeyEntry& k : keytable())
        if (k.place == Place::global && k.except != place && actsnow(k, g)) {
            // In a list laid over the game its own key comes first (F1 leaves the help).
            if (overlayplace(place) && findkey(place, key_of(k)) != nullptr) continue;
            lines.push_back(helpline(k));
        }
    const int n = static_cast<int>(lines.size());
    openlist(g, overlay::help, std::move(lines), {});
    // Help says nothing into the history: F2 afterwards repeats what the game said last.
    sayunrecorded(g, placename(place) + "  Help, " + count(n, "key", "keys") +
                         ".  The arrows walk the list, Escape or F1 leaves it.");
}

void helpwalk(Game& g, int keycode) { walklist(g, keycode); }

// Where the walk of the help or the gallery stands: "Help.  F2: say the last message again.  3 of 27."
std::string listwhere(const Game& g) {
    const auto& o = g.menu.overlay;
    const int n = static_cast<int>(o.lines.size());
    const std::string place = o.kind == overlay::help ? "Help." : "Sound gallery.";
    if (o.index < 0 || o.index >= n)
        return place + "  Nothing chosen yet, " + std::to_string(n) + (n == 1 ? " item." : " items.");
    return place + "  " + o.lines[o.index] + "  " + std::to_string(o.index + 1) + " of " + std::to_string(n) + ".";
}

void closehelp(Game& g) {
    g.menu.overlay = ListOverlay{};
    sayunrecorded(g, "Help closed.");
    saywherenow(g);
}

// ---- the last messages

void repeatlast(Game& g) {
    const auto& h = g.speech.history;
    sayunrecorded(g, h.empty() ? std::string("No messages yet.") : h.back());
}

void historywalk(Game& g, int step) {
    const auto& h = g.speech.history;
    int& at = g.speech.historyat;
    const int n = static_cast<int>(h.size());
    if (n == 0) {
        sayunrecorded(g, "No messages yet.");
        return;
    }
    // The walk starts at the newest message and stops at either end.
    at = at < 0 ? n - 1 : std::clamp(at + step, 0, n - 1);
    sayunrecorded(g, h[at]);
}

// ---- where am I, and what is coming

void whereami(Game& g) {
    const Place place = currentplace(g);
    switch (place) {
        case Place::battlefield:
            sayit(g, fieldwhere(g));
            return;
        case Place::chooser:
            sayit(g, placename(place) + "  " + chooserwhere(g));
            return;
        case Place::msgbox:
            sayit(g, placename(place) + "  " + g.shell.boxes.back().text);
            return;
        case Place::help:
        case Place::gallery:
            sayunrecorded(g, listwhere(g));
            return;
        case Place::options:
            sayunrecorded(g, "Options.  " + optionswhere(g));
            return;
        case Place::global:
            return;
        default:
            sayit(g, placename(place) + "  " + menuwhere(g));
    }
}

void threats(Game& g) {
    if (!gameinprogress(g)) {
        sayit(g, "No game in progress.");
        return;
    }
    const auto& bf = g.bf;
    struct Nearest {
        int spot, path, count;
    };
    std::vector<Nearest> nearest;
    const int paths = pathsinuse(bf), spots = spotsinuse(bf);
    for (int p = 1; p <= paths; ++p) {
        int first = 0, count = 0;
        for (int s = 1; s <= spots; ++s)
            if (bf.occupant[p][s] > 0 && bf.occupantside[p][s] != fieldside::defender && unitref(g, bf.occupant[p][s])) {
                if (!first) first = s;
                ++count;
            }
        if (first) nearest.push_back({first, p, count});
    }
    std::stable_sort(nearest.begin(), nearest.end(),
                     [](const Nearest& a, const Nearest& b) { return a.spot < b.spot; });
    std::string text;
    for (const auto& [s, p, many] : nearest) {
        const UnitType& u = *unitref(g, bf.occupant[p][s]);
        if (!text.empty()) text += "  ";
        text += pathlabel(g, p) + ": " + u.name + " at spot " + std::to_string(s) + ", " +
                numtext(bf.occupanthealth[p][s]) + " of " + std::to_string(u.health) + " health, " +
                count(s, "spot", "spots") + " from your base";
        // The nearest alone needs no count; behind it, how many stand on the path in all.
        text += many > 1 ? ", " + std::to_string(many) + " invaders on this path." : std::string(".");
    }
    if (text.empty()) text = "No invaders on the field.";
    const double coming = static_cast<double>(bf.List3.size()) + std::max(bf.enemiesleft, 0.0);
    if (coming <= 0)
        text += "  No more invaders to come.";
    else
        text += "  " + numtext(coming) + (coming == 1 ? " invader" : " invaders") + " still to come.";
    sayit(g, text);
}

// ---- the sound gallery

void opengallery(Game& g) {
    std::vector<std::string> lines, sounds;
    for (const Cue& c : kCues) {
        lines.push_back(c.means);
        sounds.push_back(contentpath(g, c.file));
    }
    const int types = std::clamp(g.units.unitcount, 0, kMaxUnits);
    for (int t = 1; t <= types; ++t) {
        const UnitType& u = g.units.unittypes[t];
        for (const SoundFamily& f : kSoundFamilies)
            if (u.*f.count > 0) {
                lines.push_back(u.name + " " + f.heard);
                sounds.push_back(u.folder + f.stored + "1.mp3");
            }
    }
    const int n = static_cast<int>(lines.size());
    openlist(g, overlay::gallery, std::move(lines), std::move(sounds));
    sayunrecorded(g, "Sound gallery, " + count(n, "sound", "sounds") +
                         ".  The arrows walk the sounds, Enter plays one, Escape leaves.");
}

void gallerywalk(Game& g, int keycode) { walklist(g, keycode); }

void galleryplay(Game& g) {
    const auto& o = g.menu.overlay;
    if (o.index < 0 || o.index >= static_cast<int>(o.sounds.size())) {
        sayunrecorded(g, "Choose a sound with the arrows first.");
        return;
    }
    const std::string sound = o.sounds[o.index];  // a copy: playing may handle further keys
    if (iswav(sound))
        playwav(g, sound);
    else
        quicksound(g, sound);
}

void closegallery(Game& g) {
    g.menu.overlay = ListOverlay{};
    sayunrecorded(g, "Sound gallery closed.");
    saywherenow(g);
}

}  // namespace gm
