// What changed in the battlefield picture since it was last drawn: noted by any part, drawn by display/.
#pragma once

#include <utility>
#include <vector>

namespace gm {

struct Game;

// A key only notes its changes here, so that its speech goes out first; the picture is drawn when the
// game next waits for an event, several changes in one repaint.
struct ScreenState {
    bool whole = false;                      // every cell, on a cleared window
    std::vector<std::pair<int, int>> cells;  // (spot, path) of single cells, each once
};

// Notes that the whole picture is to be drawn again.
void drawscreen(Game& g);
// Notes that one cell is to be drawn again.
void drawtile(Game& g, int spot, int path);

}  // namespace gm
