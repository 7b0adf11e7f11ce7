// Placeholder bodies until the drawing is written.
#include "shell/game.h"

namespace gm {
void drawscreen(Game&) {}
void drawtile(Game&, int, int) {}
}  // namespace gm
