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

void reportkey(Game& g, int keycode, int) {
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
    } else {
        sayit(g, total ? "Close total battle report" : "Close battle report");
    }
}

}  // namespace gm
