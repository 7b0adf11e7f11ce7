// Placeholder bodies until saved games are written.
#include "savegame/savegame.h"
#include "shell/game.h"

namespace gm {
void savegame(Game&, const std::string&) {}
void loadgame(Game&, const std::string&) {}
}  // namespace gm
