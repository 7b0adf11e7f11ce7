// SDL keys as the Windows virtual-key codes and modifier mask the game's key tables are written in.
#pragma once

namespace gm {

// The virtual-key code of an SDL keycode (the layout's key, as SDL names it); 0 for keys the game
// has no code for.
int virtual_key(int sdl_keycode);

// The modifier mask (1 Shift, 2 Ctrl, 4 Alt) of SDL's modifier state.
int modifier_mask(int sdl_mod);

}  // namespace gm
