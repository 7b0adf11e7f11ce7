// The battlefield picture in the main window.
#pragma once

#include <utility>
#include <vector>

namespace gm {

struct Game;

// What changed in the picture since it was last drawn. A key only notes its changes here, so that its
// speech goes out first; the picture is drawn when the game next waits for an event, several changes
// in one repaint.
struct ScreenState {
    bool whole = false;                      // every cell, on a cleared window
    std::vector<std::pair<int, int>> cells;  // (spot, path) of single cells, each once
};

// Notes that the whole picture is to be drawn again.
void drawscreen(Game& g);
// Notes that one cell is to be drawn again.
void drawtile(Game& g, int spot, int path);
// Draws what was noted, once, and presents it; true when anything was drawn.
bool repaint(Game& g);

}  // namespace gm
