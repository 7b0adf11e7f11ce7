// The battlefield picture in the main window.
#pragma once

namespace gm {

struct Game;

void drawscreen(Game& g);
void drawtile(Game& g, int spot, int path);

}  // namespace gm
