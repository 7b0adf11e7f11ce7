// The key map from SDL keys to the virtual-key codes and modifier mask the game's key tables use.
#include "platform/sdl/keymap.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace gm {
namespace {

TEST(KeyMap, SdlKeysBecomeVirtualKeys) {
    struct Case {
        SDL_Keycode sdl;
        int vk;
    };
    const Case cases[] = {
        {SDLK_a, 65},      {SDLK_t, 84},        {SDLK_z, 90},        {SDLK_0, 48},        {SDLK_9, 57},
        {SDLK_F1, 112},    {SDLK_F12, 123},     {SDLK_LEFT, 37},     {SDLK_UP, 38},       {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},   {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},   {SDLK_TAB, 9},
        {SDLK_SPACE, 32},  {SDLK_BACKSPACE, 8}, {SDLK_DELETE, 46},   {SDLK_HOME, 36},     {SDLK_END, 35},
        {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34}, {SDLK_LSHIFT, 16},   {SDLK_RSHIFT, 16},   {SDLK_LCTRL, 17},
        {SDLK_RCTRL, 17},  {SDLK_LALT, 18},     {SDLK_RALT, 18},     {SDLK_EQUALS, 187},  {SDLK_PLUS, 187},
        {SDLK_MINUS, 189}, {SDLK_COMMA, 188},   {SDLK_PERIOD, 190},  {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109},
        {SDLK_KP_0, 96},   {SDLK_KP_9, 105},    {SDLK_VOLUMEUP, 0},  {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(virtual_key(c.sdl, KMOD_NUM), c.vk) << SDL_GetKeyName(c.sdl);
}

TEST(KeyMap, KeypadWithoutNumLockIsTheArrowAndPageKeys) {
    struct Case {
        SDL_Keycode sdl;
        int vk;
    };
    const Case cases[] = {
        {SDLK_KP_8, 38},     {SDLK_KP_2, 40},      {SDLK_KP_4, 37},     {SDLK_KP_6, 39}, {SDLK_KP_7, 36},
        {SDLK_KP_1, 35},     {SDLK_KP_9, 33},      {SDLK_KP_3, 34},     {SDLK_KP_0, 45}, {SDLK_KP_PERIOD, 46},
        {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_KP_ENTER, 13}, {SDLK_a, 65},    {SDLK_UP, 38},
    };
    for (const Case& c : cases) EXPECT_EQ(virtual_key(c.sdl, KMOD_LSHIFT), c.vk) << SDL_GetKeyName(c.sdl);
}

TEST(KeyMap, ModifierStateBecomesMask) {
    struct Case {
        int sdl_mod;
        int mask;
    };
    const Case cases[] = {
        {KMOD_NONE, 0},
        {KMOD_LSHIFT, 1},
        {KMOD_RSHIFT, 1},
        {KMOD_LCTRL, 2},
        {KMOD_RALT, 4},
        {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT, 7},
        {KMOD_NUM | KMOD_CAPS, 0},  // lock states are not modifiers
        {KMOD_NUM | KMOD_LCTRL, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(modifier_mask(c.sdl_mod), c.mask) << c.sdl_mod;
}

}  // namespace
}  // namespace gm
