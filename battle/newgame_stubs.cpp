// Placeholder bodies until the new-game code is written.
#include "shell/game.h"

namespace gm {
const Preset kPresets[10] = {};
void startusout(Game&) {}
void applypreset(Game&, int) {}
void laydefaultmap(Game&) {}
}  // namespace gm
