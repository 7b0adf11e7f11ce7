// The game object's state, owned here above every part, and the handlers the shell's event loop calls.
#include "game/whole.h"

#include "shell/guard.h"

namespace gm {

struct Game::Parts {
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

namespace {

// The music loop runs after every handled event instead of on a 1 ms timer: it restarts the mission
// music within moments of a channel's end and costs nothing while the window is idle.
void tick(Game& g) {
    quietly([&] { timer1(g); });
}

}  // namespace

Game::Game(Platform& platform)
    : p(platform),
      parts_(std::make_unique<Parts>()),
      shell(parts_->shell),
      speech(parts_->speech),
      audio(parts_->audio),
      units(parts_->units),
      missions(parts_->missions),
      bf(parts_->bf),
      menu(parts_->menu),
      cursor(parts_->cursor),
      screen(parts_->screen) {
    // The shell waits for and sorts the events; what a key, a paint and the time between events do is
    // the game's: the key table, the picture and the music loop.
    shell.handlers = {form_keydown, drawscreen, tick, repaint, saywherenow};
}

Game::~Game() = default;

}  // namespace gm
