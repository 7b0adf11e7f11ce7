// The speech settings the global keys change: Tab the speech mode, plus and minus the voice's rate.
// Each change is remembered in progress.ini at once.
#include <climits>
#include <iterator>

#include "audio/audio.h"
#include "audio/cues.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/shell.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

struct Mode {
    const char* cue;      // the sound that names the mode
    bool restores_title;  // the caption modes leave spoken text in the title; the others put it back
};
// By speech mode, from speechmode::voice to speechmode::reader.
constexpr Mode kModes[] = {
    {cue::sapi, true},
    {cue::nvda, false},
    {cue::we, false},
    {cue::jaws, true},
};
static_assert(std::size(kModes) == speechmode::reader + 1);

// A mode whose reader cannot be reached: the screen reader's own interface did not answer, or the
// system cannot send the read-title chord to a reader outside the game.
bool unreachable(Game& g, int mode) {
    if (mode == speechmode::reader) return g.speech.jawsavailable != 1;
    bool chord = true;
    if (mode == speechmode::chord) quietly([&] { chord = g.p.sends_read_title_chord(); });
    return !chord;
}

void restoretitle(Game& g) {
    quietly([&] { g.p.window().set_title(form_title(g)); });
}

void remember(Game& g) {
    quietly([&] { saveprogress(g); });  // a settings file that cannot be written changes nothing here
}

void giverate(Game& g) {
    quietly([&] {
        if (g.speech.sapivoice) g.speech.sapivoice->set_rate(g.speech.sapirate);  // refused beyond 10
    });
}

// How many more Tabs bring the voice back from a mode: the cycle passes over the modes that cannot be reached.
int tabsback(Game& g, int from) {
    int presses = 0;
    for (int m = from; m != speechmode::voice && presses < 4; ++presses) {
        ++m;
        if (m > speechmode::reader || unreachable(g, m)) m = speechmode::voice;
    }
    return presses;
}

}  // namespace

void nextspeechmode(Game& g) {
    int mode = g.speech.speechmode;
    // A mode read from a damaged file is outside the cycle; the voice comes next so the player hears again.
    int next = mode >= speechmode::voice && mode < speechmode::reader ? mode + 1 : speechmode::voice;
    // The reader is looked for again: one started after the game is found, one that has gone is not.
    if (next == speechmode::reader) loadjaws(g);
    // The player hears, while the voice still speaks, where speech goes and how to come back.
    if (mode == speechmode::voice && !g.speech.alsovoice && !unreachable(g, next))
        sayhinttab(g, next, tabsback(g, next));
    if (unreachable(g, next)) {
        g.speech.speechmode = speechmode::voice;
        restoretitle(g);
        sayit(g, "Jaws does not seem to be responding, Sapi on.");
    } else {
        g.speech.speechmode = next;
        if (kModes[next].restores_title) restoretitle(g);
        quietly([&] { playwav(g, contentpath(g, kModes[next].cue)); });
    }
    if (g.speech.speechmode == speechmode::voice)
        g.speech.alsovoice = false;  // back on the voice: it speaks once, not twice
    remember(g);
}

void raiserate(Game& g) {
    if (g.speech.sapirate < INT_MAX) ++g.speech.sapirate;
    giverate(g);
    sayit(g, "Sapi rate raised to " + std::to_string(g.speech.sapirate) + ".");
    remember(g);
}

void lowerrate(Game& g) {
    if (g.speech.sapirate > 1) --g.speech.sapirate;
    giverate(g);
    sayit(g, "Sapi rate lowered to " + std::to_string(g.speech.sapirate) + ".");
    remember(g);
}

}  // namespace gm
