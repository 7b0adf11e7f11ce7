// The notes of what the picture is to show anew, kept until display/ draws them.
#include "shell/screen.h"

#include <algorithm>
#include <cstddef>

#include "shell/game.h"

namespace gm {

namespace {

// Past this many single cells one repaint of everything is cheaper than keeping the list.
constexpr std::size_t kMaxNotedCells = 256;

}  // namespace

void drawscreen(Game& g) {
    g.screen.whole = true;
    g.screen.cells.clear();
}

void drawtile(Game& g, int spot, int path) {
    ScreenState& s = g.screen;
    if (s.whole) return;
    std::pair cell{spot, path};
    if (std::find(s.cells.begin(), s.cells.end(), cell) != s.cells.end()) return;
    if (s.cells.size() >= kMaxNotedCells) {
        drawscreen(g);
        return;
    }
    s.cells.push_back(cell);
}

}  // namespace gm
