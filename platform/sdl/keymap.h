// SDL keys as the Windows virtual-key codes and modifier mask the game's key tables are written in.
#pragma once

namespace gm {

// The virtual-key code of an SDL keycode (the layout's key, as SDL names it) with SDL's modifier
// state; 0 for keys the game has no code for. With Num Lock off the keypad is the arrow and page
// keys, as it is for Windows.
int virtual_key(int sdl_keycode, int sdl_mod);

// The modifier mask (1 Shift, 2 Ctrl, 4 Alt) of SDL's modifier state.
int modifier_mask(int sdl_mod);

}  // namespace gm
