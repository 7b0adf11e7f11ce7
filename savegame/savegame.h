// Writing a game in progress to a file and reading it back.
#pragma once

#include <string>

namespace gm {

struct Game;

void savegame(Game& g, const std::string& tempm);
void loadgame(Game& g, const std::string& tempm);

}  // namespace gm
