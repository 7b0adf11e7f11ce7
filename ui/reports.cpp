// The battle report of the last turn and the total battle report: each line spoken with its sound.
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/cues.h"
#include "battle/battle.h"
#include "shell/shell.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

// What the report of a turn ended in, for the hint after it: 1 won, -1 lost, 0 neither.
int outcome(Game& g) {
    const std::string victory = contentpath(g, cue::victory);
    for (const std::string& s : g.bf.List4)
        if (s == victory) return 1;
    const std::string lost = "Game over, you lose.";
    for (const std::string& l : g.bf.List1)
        if (l.size() >= lost.size() && l.compare(l.size() - lost.size(), lost.size(), lost) == 0) return -1;
    return 0;
}

}  // namespace

void sayreportsize(Game& g, bool total) {
    const size_t n = (total ? g.bf.List5 : g.bf.List1).size();
    sayhint(g, std::to_string(n) + (n == 1 ? " line" : " lines") +
                   ".  The arrows read them, Home and End go to the ends, and the item after the last closes "
                   "the report.");
}

void reportkey(Game& g, const Event& key) {
    const int keycode = key.keycode;
    const bool total = g.menu.currentmenu == menu::totalreport;
    const std::vector<std::string>& lines = total ? g.bf.List5 : g.bf.List1;
    const std::vector<std::string>& sounds = total ? g.bf.List6 : g.bf.List4;
    const int n = static_cast<int>(lines.size());
    menunavigate(g, keycode, n + 1, false);
    const int item = g.menu.menuchoice;
    if (item <= n) {
        // Copies: speaking may handle further keys, and a new turn would replace the lists under us.
        const std::string line = lines[item - 1];
        const std::string sound = item - 1 < static_cast<int>(sounds.size()) ? sounds[item - 1] : std::string();
        sayit(g, line);
        quicksound(g, sound);
    } else if (keycode == vk::enter) {
        g.menu.currentmenu = g.menu.returnmenu;
        g.menu.menuchoice = 0;
        playwav(g, contentpath(g, cue::closereport));
        const int end = total ? 0 : outcome(g);
        if (end != 0)
            sayhint(g, std::string(end > 0 ? "You have won this game." : "You have lost this game.") +
                           "  It goes on if you like: end more turns with Shift+Enter, or press Escape for the "
                           "main menu, where Shift+Enter on its first item closes the game and Enter then starts a "
                           "new one.");
        saywherenow(g);
    } else {
        sayit(g, total ? "Close total battle report" : "Close battle report");
    }
}

}  // namespace gm
