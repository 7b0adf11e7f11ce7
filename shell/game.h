// The one game object as every part of the game is handed it: the platform, and each part's state by
// reference. The state itself is owned by the aggregate in game/ (game/whole.cpp makes it); a file
// includes the header of each part whose state it touches.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace gm {

struct ShellState;
struct SpeechState;
struct AudioState;
struct UnitTable;
struct MissionList;
struct Battlefield;
struct MenuState;
struct Cursor;
struct ScreenState;

struct Game {
    explicit Game(Platform& platform);  // game/whole.cpp: makes every part's state, and wires the events
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Platform& p;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;

public:
    ShellState& shell;
    SpeechState& speech;
    AudioState& audio;
    UnitTable& units;
    MissionList& missions;
    Battlefield& bf;
    MenuState& menu;
    Cursor& cursor;
    ScreenState& screen;
};

}  // namespace gm
