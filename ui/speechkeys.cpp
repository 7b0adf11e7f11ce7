// The speech settings the global keys change: Tab the speech mode, plus and minus the voice's rate.
// Each change is remembered in progress.ini at once.
#include <climits>

#include "audio/audio.h"
#include "audio/cues.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/shell.h"
#include "ui/ui.h"

namespace gm {

namespace {

struct Mode {
    const char* cue;      // the sound that names the mode
    bool restores_title;  // the caption modes leave spoken text in the title; the others put it back
};
constexpr Mode kModes[] = {
    {cue::sapi, true},
    {cue::nvda, false},
    {cue::we, false},
    {cue::jaws, true},
};
constexpr int kReaderMode = 3;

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

}  // namespace

void nextspeechmode(Game& g) {
    int mode = g.speech.speechmode;
    // A mode read from a damaged file is outside the cycle; the voice comes next so the player hears again.
    int next = mode >= 0 && mode < kReaderMode ? mode + 1 : 0;
    // The reader is looked for again: one started after the game is found, one that has gone is not.
    if (next == kReaderMode) loadjaws(g);
    if (next == kReaderMode && g.speech.jawsavailable != 1) {
        g.speech.speechmode = 0;
        restoretitle(g);
        sayit(g, "Jaws does not seem to be responding, Sapi on.");
    } else {
        g.speech.speechmode = next;
        if (kModes[next].restores_title) restoretitle(g);
        quietly([&] { playwav(g, contentpath(g, kModes[next].cue)); });
    }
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
