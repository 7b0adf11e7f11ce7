// Placeholder bodies until the content loaders are written.
#include "shell/game.h"

namespace gm {
void loadunits(Game&) {}
int valueof(const UnitType&) { return 0; }
void loadmissions(Game&) {}
void loadmission(Game&, int) {}
}  // namespace gm
