// The hints: short spoken guidance after the game's own texts, said only while hints are on (F12).
#include <string>

#include "battle/battle.h"
#include "content/words.h"
#include "shell/game.h"
#include "shell/shell.h"
#include "ui/keytable.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

void saywherenow(Game& g) {
    if (!g.speech.hints) return;
    const Place place = currentplace(g);
    if (place == Place::global) return;
    if (place == Place::battlefield) {
        sayhint(g, "You are on the battlefield, at " + pathlabel(g, g.cursor.cursorpath) + ", spot " +
                       std::to_string(g.cursor.cursorspot) + ".");
        return;
    }
    std::string name = words::lower(placename(place));
    name.pop_back();  // its full stop
    sayhint(g, (place == Place::msgbox ? "You are in a " : "You are in the ") + name + ".");
}

void sayhintwelcome(Game& g) {
    sayhint(g, "Press F1 anywhere to hear the keys that work there.  The arrows walk every list and Enter chooses.  "
               "F12 opens the options.");
}

void sayhintnewgame(Game& g) {
    sayhint(g, "You are at " + pathlabel(g, g.cursor.cursorpath) + ", spot " + std::to_string(g.cursor.cursorspot) +
                   ", next to your base.  Space hires a defender for this spot, the arrows move along and between the "
                   "paths, and Shift+Enter ends the turn.");
}

namespace {

const char* modewhere(int mode) {
    switch (mode) {
        case speechmode::title:
            return "the window title, for a screen reader that reads it";
        case speechmode::chord:
            return "the window title, with the key that asks a screen reader to read it";
        case speechmode::reader:
            return "the screen reader";
        default:
            return "the voice";
    }
}

}  // namespace

void sayhinttab(Game& g, int next, int presses) {
    if (!g.speech.hints || next == speechmode::voice) return;
    sayhint(g, std::string("Speech moves to ") + modewhere(next) + ".  To come back to the voice, press Tab " +
                   std::to_string(presses) + (presses == 1 ? " time." : " times."));
}

}  // namespace gm
