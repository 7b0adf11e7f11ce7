// The whole game: the game object with every part's state and functions (what app/ and the tests use).
#pragma once

#include "audio/audio.h"
#include "battle/battle.h"
#include "content/content.h"
#include "display/display.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "shell/screen.h"
#include "shell/shell.h"
#include "ui/ui.h"

namespace gm {

// The start-up sequence of the main window's load event, with its log.
void form_load(Game& g);

}  // namespace gm
