// The game's keys as Windows delivers them: key messages sent to the real SDL window reach the game
// with the same virtual-key codes and Shift state as on Linux.
#ifdef _WIN32
#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/real.h"
#include "tests/support/env.h"

namespace gm {
namespace {

class WindowsKeys : public ::testing::Test {
protected:
    void SetUp() override {
        test::set_env("SDL_VIDEODRIVER", "windows");
        BackEnds b;
        if (through_system) b.send_key = [](int, bool) {};  // the test plays the system's part
        std::string error;
        p = make_sdl_platform(b, error);
        ASSERT_TRUE(p) << error;
        for (Uint32 id = 1; id < 64 && !hwnd; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) {
                SDL_SysWMinfo info;
                SDL_VERSION(&info.version);
                if (SDL_GetWindowWMInfo(w, &info)) hwnd = info.info.win.window;
            }
        ASSERT_TRUE(hwnd);
        Event e;
        while (p->events().wait(e, 200)) {
        }
    }
    void TearDown() override { test::set_env("SDL_VIDEODRIVER", "dummy"); }

    // A key message as the keyboard driver posts it: the scan code and the extended-key flag in lParam.
    void post(UINT vk, bool extended, bool down) {
        LPARAM lp = 1 | static_cast<LPARAM>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
        if (extended) lp |= LPARAM{1} << 24;
        if (!down) lp |= LPARAM{3} << 30;
        ::PostMessageW(hwnd, down ? WM_KEYDOWN : WM_KEYUP, vk, lp);
    }
    // The next key-down the game gets, as "keycode/mask".
    std::string next_key() {
        Event e;
        while (p->events().wait(e, 2000))
            if (e.kind == EventKind::key) return std::to_string(e.keycode) + "/" + std::to_string(e.shift);
        return "none";
    }

    std::unique_ptr<Platform> p;
    HWND hwnd = nullptr;
    bool through_system = false;
};

// Keys the game sends go out through the system's keyboard input and come back to the window.
class SentKeys : public WindowsKeys {
protected:
    SentKeys() { through_system = true; }
};

TEST_F(WindowsKeys, EveryGameKeyArrivesWithItsLinuxCode) {
    struct Case {
        UINT vk;
        bool extended;
        int expected;  // the code the Linux build gives for the same key
    };
    std::vector<Case> cases = {
        {VK_LEFT, true, vk::left},
        {VK_UP, true, vk::up},
        {VK_RIGHT, true, vk::right},
        {VK_DOWN, true, vk::down},
        {VK_RETURN, false, vk::enter},
        {VK_BACK, false, vk::back},
        {VK_TAB, false, vk::tab},
        {VK_ESCAPE, false, vk::escape},
        {VK_SPACE, false, vk::space},
        {VK_DELETE, true, vk::del},
        {VK_F1, false, 112},
        {VK_ADD, false, vk::numpad_plus},
        {VK_SUBTRACT, false, vk::numpad_minus},
        {VK_OEM_PLUS, false, vk::plus},
        {VK_OEM_MINUS, false, vk::minus},
    };
    for (UINT c = 'A'; c <= 'Z'; ++c) cases.push_back({c, false, static_cast<int>(c)});
    for (UINT c = '0'; c <= '9'; ++c) cases.push_back({c, false, static_cast<int>(c)});
    for (const Case& c : cases) {
        post(c.vk, c.extended, true);
        post(c.vk, c.extended, false);
        EXPECT_EQ(next_key(), std::to_string(c.expected) + "/0") << "virtual key " << c.vk;
    }
}

// SDL asks the key state of the thread whether Shift is still held, so the test holds it there too.
void hold_shift(bool down) {
    BYTE state[256];
    ::GetKeyboardState(state);
    state[VK_SHIFT] = state[VK_LSHIFT] = down ? 0x80 : 0;
    ::SetKeyboardState(state);
}

TEST_F(WindowsKeys, ShiftEnterCarriesTheShiftMask) {
    hold_shift(true);
    post(VK_SHIFT, false, true);
    EXPECT_EQ(next_key(), std::to_string(vk::shift) + "/1");
    post(VK_RETURN, false, true);
    EXPECT_EQ(next_key(), std::to_string(vk::enter) + "/1");
    post(VK_RETURN, false, false);
    hold_shift(false);
    post(VK_SHIFT, false, false);
    post(VK_RETURN, false, true);
    EXPECT_EQ(next_key(), std::to_string(vk::enter) + "/0");
    post(VK_RETURN, false, false);
}

// The read-title chord comes back from the system in whatever order: every one of its key-downs and
// key-ups is known as the game's own and none reaches the game, while the player's next key does.
TEST_F(SentKeys, TheChordComesBackInAnyOrderAndIsNeverAKeyOfThePlayers) {
    struct Message {
        UINT vk;
        bool down;
    };
    const Message c{VK_CONTROL, true}, s{VK_SHIFT, true}, t{'T', true};
    const Message cu{VK_CONTROL, false}, su{VK_SHIFT, false}, tu{'T', false};
    const std::vector<std::vector<Message>> orders = {
        {c, s, t, cu, su, tu},  // as sent
        {cu, su, tu, c, s, t},  // the key-ups first
        {t, tu, s, c, su, cu},  // reversed, each key's up right after its down
        {tu, t, su, cu, s, c},
    };
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(i);
        for (int k : {vk::control, vk::shift, int{'T'}}) p->events().inject_key(k, true);
        for (int k : {vk::control, vk::shift, int{'T'}}) p->events().inject_key(k, false);
        for (const Message& m : orders[i]) post(m.vk, false, m.down);
        post(VK_F5, false, true);
        post(VK_F5, false, false);
        EXPECT_EQ(next_key(), std::to_string(vk::f5) + "/0");
    }
    // The chord's keys are used up: the player's own T is a key again.
    post('T', false, true);
    post('T', false, false);
    EXPECT_EQ(next_key(), "84/0");
}

}  // namespace
}  // namespace gm
#endif
