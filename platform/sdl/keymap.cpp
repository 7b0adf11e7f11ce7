// The key map: one table from SDL keycodes to Windows virtual-key codes.
#include "platform/sdl/keymap.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "platform/platform.h"

namespace gm {

namespace {

struct KeyCode {
    SDL_Keycode sdl;
    int vk;
};

// Letters and digits are ranges, filled in below; everything else is listed. The main keyboard's
// punctuation keys take the codes Windows gives them on a US layout; SDL names the unshifted symbol,
// and layouts whose key carries "+" unshifted report SDLK_PLUS for the same key.
constexpr KeyCode kNamedKeys[] = {
    {SDLK_BACKSPACE, vk::back},
    {SDLK_TAB, vk::tab},
    {SDLK_RETURN, vk::enter},
    {SDLK_KP_ENTER, vk::enter},
    {SDLK_LSHIFT, vk::shift},
    {SDLK_RSHIFT, vk::shift},
    {SDLK_LCTRL, vk::control},
    {SDLK_RCTRL, vk::control},
    {SDLK_LALT, vk::alt},
    {SDLK_RALT, vk::alt},
    {SDLK_PAUSE, vk::pause},
    {SDLK_CAPSLOCK, vk::capslock},
    {SDLK_ESCAPE, vk::escape},
    {SDLK_SPACE, vk::space},
    {SDLK_PAGEUP, vk::pageup},
    {SDLK_PAGEDOWN, vk::pagedown},
    {SDLK_END, vk::end},
    {SDLK_HOME, vk::home},
    {SDLK_LEFT, vk::left},
    {SDLK_UP, vk::up},
    {SDLK_RIGHT, vk::right},
    {SDLK_DOWN, vk::down},
    {SDLK_PRINTSCREEN, vk::printscreen},
    {SDLK_INSERT, vk::insert},
    {SDLK_DELETE, vk::del},
    {SDLK_LGUI, vk::lwin},
    {SDLK_RGUI, vk::rwin},
    {SDLK_APPLICATION, vk::apps},
    {SDLK_KP_0, vk::numpad0},
    {SDLK_KP_1, vk::numpad0 + 1},
    {SDLK_KP_2, vk::numpad0 + 2},
    {SDLK_KP_3, vk::numpad0 + 3},
    {SDLK_KP_4, vk::numpad0 + 4},
    {SDLK_KP_5, vk::numpad0 + 5},
    {SDLK_KP_6, vk::numpad0 + 6},
    {SDLK_KP_7, vk::numpad0 + 7},
    {SDLK_KP_8, vk::numpad0 + 8},
    {SDLK_KP_9, vk::numpad0 + 9},
    {SDLK_KP_MULTIPLY, vk::numpad_multiply},
    {SDLK_KP_PLUS, vk::numpad_plus},
    {SDLK_KP_MINUS, vk::numpad_minus},
    {SDLK_KP_PERIOD, vk::numpad_decimal},
    {SDLK_KP_DIVIDE, vk::numpad_divide},
    {SDLK_F1, vk::f1},
    {SDLK_F2, vk::f2},
    {SDLK_F3, vk::f3},
    {SDLK_F4, vk::f4},
    {SDLK_F5, vk::f5},
    {SDLK_F6, vk::f6},
    {SDLK_F7, vk::f7},
    {SDLK_F8, vk::f8},
    {SDLK_F9, vk::f9},
    {SDLK_F10, vk::f10},
    {SDLK_F11, vk::f11},
    {SDLK_F12, vk::f12},
    {SDLK_NUMLOCKCLEAR, vk::numlock},
    {SDLK_SCROLLLOCK, vk::scrolllock},
    {SDLK_SEMICOLON, vk::semicolon},
    {SDLK_EQUALS, vk::plus},
    {SDLK_PLUS, vk::plus},
    {SDLK_COMMA, vk::comma},
    {SDLK_MINUS, vk::minus},
    {SDLK_PERIOD, vk::period},
    {SDLK_SLASH, vk::slash},
    {SDLK_BACKQUOTE, vk::backquote},
    {SDLK_LEFTBRACKET, vk::lbracket},
    {SDLK_BACKSLASH, vk::backslash},
    {SDLK_RIGHTBRACKET, vk::rbracket},
    {SDLK_QUOTE, vk::quote},
};

// The keypad's second meaning, which it has while Num Lock is off.
constexpr KeyCode kKeypadNavigation[] = {
    {SDLK_KP_0, vk::insert}, {SDLK_KP_1, vk::end},    {SDLK_KP_2, vk::down},     {SDLK_KP_3, vk::pagedown},
    {SDLK_KP_4, vk::left},   {SDLK_KP_5, vk::clear},  {SDLK_KP_6, vk::right},    {SDLK_KP_7, vk::home},
    {SDLK_KP_8, vk::up},     {SDLK_KP_9, vk::pageup}, {SDLK_KP_PERIOD, vk::del},
};

template <std::size_t N>
int look_up(const KeyCode (&table)[N], SDL_Keycode sdl) {
    auto it = std::find_if(std::begin(table), std::end(table), [&](const KeyCode& k) { return k.sdl == sdl; });
    return it == std::end(table) ? 0 : it->vk;
}

struct ModBit {
    int sdl;
    int mask;
};

constexpr ModBit kModBits[] = {{KMOD_SHIFT, mod::shift}, {KMOD_CTRL, mod::ctrl}, {KMOD_ALT, mod::alt}};

}  // namespace

int virtual_key(int sdl_keycode, int sdl_mod) {
    if (sdl_keycode >= SDLK_a && sdl_keycode <= SDLK_z) return 'A' + (sdl_keycode - SDLK_a);
    if (sdl_keycode >= SDLK_0 && sdl_keycode <= SDLK_9) return '0' + (sdl_keycode - SDLK_0);
    if (!(sdl_mod & KMOD_NUM))
        if (int vk = look_up(kKeypadNavigation, sdl_keycode)) return vk;
    return look_up(kNamedKeys, sdl_keycode);
}

int modifier_mask(int sdl_mod) {
    int mask = 0;
    for (const ModBit& b : kModBits)
        if (sdl_mod & b.sdl) mask |= b.mask;
    return mask;
}

}  // namespace gm
