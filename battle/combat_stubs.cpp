// Placeholder bodies until combat is written.
#include "shell/game.h"

namespace gm {
void defenderactions(Game&) {}
bool invadermovement(Game&) { return false; }
void invaderactions(Game&) {}
void arrivals(Game&) {}
int victorycheck(Game&) { return 0; }
int pickenemy(Game&) { return 0; }
void defeat(Game&) {}
void attackmessage(Game&, int, int, int, int, double) {}
void hurtmessage(Game&, int, int) {}
void killedmessage(Game&, int, int) {}
}  // namespace gm
