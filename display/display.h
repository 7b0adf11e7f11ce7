// The battlefield picture in the main window.
#pragma once

#include "shell/screen.h"  // what is to be drawn: noted by every part, drawn here

namespace gm {

struct Game;

// Draws what was noted, once, and presents it; true when anything was drawn.
bool repaint(Game& g);
// Has the texts that a cell of the largest fields shows rendered while the game waits, a few at a
// time: such a cell has room for a pixel or two of each label, which is its first character, in the
// pen of the unit's side. The first repaint of a large field loaded later then costs what the later
// ones do.
void warmtexts(Game& g);

}  // namespace gm
