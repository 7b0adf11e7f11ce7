// Placeholder bodies until the player interface is written.
#include "shell/game.h"

namespace gm {
void form_keydown(Game&, int, int) {}
void menustuff(Game&, int, int) {}
void addtolist2(Game&, int) {}
std::string choosefile(Game&, const std::string&) { return ""; }
}  // namespace gm
