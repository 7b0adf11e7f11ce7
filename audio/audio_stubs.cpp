// Placeholder bodies until the audio is written.
#include "shell/game.h"

namespace gm {
bool mp3load(Game&, double, const std::string&) { return false; }
bool mp3play(Game&, double) { return false; }
bool mp3stop(Game&, double) { return false; }
std::optional<int> mp3playing(Game&, double) { return std::nullopt; }
void quicksound(Game&, const std::string&) {}
void timer1(Game&) {}
void wavinit(Game&, int) {}
void playwav(Game&, const std::string&) {}
void wavload(Game&, int, const std::string&) {}
void wavplay(Game&, int, int) {}
int wavplaying(Game&, int) { return 0; }
}  // namespace gm
