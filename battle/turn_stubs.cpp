// Placeholder bodies until the turn sequence is written.
#include "shell/game.h"

namespace gm {
void endturn(Game&) {}
void addevent(Game& g, const std::string& message, const std::string& sound) {
    g.bf.List1.push_back(message);
    g.bf.List4.push_back(sound);
}
std::string locationprefix(Game&, int, int, bool) { return ""; }
std::string unitsound(Game&, int, const char*) { return ""; }
void groundincome(Game&) {}
void turnend(Game&) {}
}  // namespace gm
