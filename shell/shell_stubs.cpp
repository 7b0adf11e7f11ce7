// Placeholder bodies until the shell is written.
#include "shell/game.h"

namespace gm {
void form_load(Game&) {}
void hold(Game&, double) {}
void pump(Game&) {}
void dispatch(Game&, const Event&) {}
void run(Game&) {}
void loadprogress(Game&) {}
bool saveprogress(Game&) { return false; }
std::string form_title(const Game& g) { return "Tolvane's Grindlemoor (v" + g.shell.version + ")"; }
void sayit(Game&, const std::string&) {}
void loadjaws(Game&) {}
bool speechkey(Game&, int, int) { return false; }
void msgbox(Game&, const std::string&, const std::string&, bool) {}
std::string programpath(Game& g, const std::string& stored_name) { return g.p.files().program_folder() + stored_name; }
}  // namespace gm
