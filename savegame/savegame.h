// Writing a game in progress to a file and reading it back.
#pragma once

#include <string>

namespace gm {

struct Game;

// Each says how it went and tells whether the game was saved or loaded: the menus that asked for it
// close only then, which is their own business (ui/).
bool savegame(Game& g, const std::string& tempm);
bool loadgame(Game& g, const std::string& tempm);

// A save is written to "<name>.saving" beside its file and then takes the file's place; one cut off by
// a crash leaves that name behind (earlier versions also used "<name>.saving1" to "<name>.saving99").
// No such file is a saved game of its own: the chooser neither lists nor accepts these names.
bool istemporarysave(const std::string& filename);

}  // namespace gm
