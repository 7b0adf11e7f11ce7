// The one game object: every piece of state, grouped by the subsystem that owns it, and the platform.
#pragma once

#include "audio/audio.h"
#include "battle/battle.h"
#include "content/content.h"
#include "display/display.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "ui/ui.h"

namespace gm {

struct Game {
    explicit Game(Platform& platform) : p(platform) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Platform& p;
    ShellState shell;
    SpeechState speech;
    AudioState audio;
    UnitTable units;
    MissionList missions;
    Battlefield bf;
    MenuState menu;
    Cursor cursor;
    ScreenState screen;
};

}  // namespace gm
