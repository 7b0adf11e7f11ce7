// The key map: one table from SDL keycodes to Windows virtual-key codes.
#include "platform/sdl/keymap.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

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
    {SDLK_BACKSPACE, 8},    {SDLK_TAB, 9},           {SDLK_RETURN, 13},       {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},       {SDLK_LCTRL, 17},        {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},        {SDLK_RALT, 18},         {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},      {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},         {SDLK_HOME, 36},         {SDLK_LEFT, 37},         {SDLK_UP, 38},
    {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},         {SDLK_PRINTSCREEN, 44},  {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},      {SDLK_LGUI, 91},         {SDLK_RGUI, 92},         {SDLK_APPLICATION, 93},
    {SDLK_KP_0, 96},        {SDLK_KP_1, 97},         {SDLK_KP_2, 98},         {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},       {SDLK_KP_5, 101},        {SDLK_KP_6, 102},        {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},       {SDLK_KP_9, 105},        {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},   {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},   {SDLK_F1, 112},
    {SDLK_F2, 113},         {SDLK_F3, 114},          {SDLK_F4, 115},          {SDLK_F5, 116},
    {SDLK_F6, 117},         {SDLK_F7, 118},          {SDLK_F8, 119},          {SDLK_F9, 120},
    {SDLK_F10, 121},        {SDLK_F11, 122},         {SDLK_F12, 123},         {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186},   {SDLK_EQUALS, 187},      {SDLK_PLUS, 187},
    {SDLK_COMMA, 188},      {SDLK_MINUS, 189},       {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},  {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

// The keypad's second meaning, which it has while Num Lock is off.
constexpr KeyCode kKeypadNavigation[] = {
    {SDLK_KP_0, 45}, {SDLK_KP_1, 35}, {SDLK_KP_2, 40}, {SDLK_KP_3, 34}, {SDLK_KP_4, 37},      {SDLK_KP_5, 12},
    {SDLK_KP_6, 39}, {SDLK_KP_7, 36}, {SDLK_KP_8, 38}, {SDLK_KP_9, 33}, {SDLK_KP_PERIOD, 46},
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

constexpr ModBit kModBits[] = {{KMOD_SHIFT, 1}, {KMOD_CTRL, 2}, {KMOD_ALT, 4}};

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
