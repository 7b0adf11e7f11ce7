// The battlefield picture in the main window.
#pragma once

#include "shell/screen.h"  // what is to be drawn: noted by every part, drawn here

namespace gm {

struct Game;

// Draws what was noted, once, and presents it; true when anything was drawn.
bool repaint(Game& g);

}  // namespace gm
