// The SDL platform's event queue and canvas, on SDL's driverless video (no display needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <thread>
#include <utility>

#include "platform/fake/fake.h"
#include "platform/real.h"
#include "platform/sdl/sdl_canvas.h"
#include "tests/support/env.h"

namespace gm {
namespace {

// A media service that only keeps the notifier it is given, so a test can play the audio thread.
class NotifierMedia : public MediaChannels {
public:
    explicit NotifierMedia(std::function<void(int)> n) : notify(std::move(n)) {}
    bool open(int, const std::string&) override { return false; }
    bool play(int) override { return false; }
    bool stop(int) override { return false; }
    std::optional<double> position(int) override { return std::nullopt; }
    std::optional<double> duration(int) override { return std::nullopt; }
    std::function<void(int)> notify;
};

// Long enough that a timer due in a millisecond has surely fired; it only bounds a broken test.
constexpr int kPatienceMs = 5000;

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::set_env("SDL_VIDEODRIVER", "dummy");
        BackEnds b;
        b.font_path = GM_FONT_PATH;
        b.media = [this](std::function<void(int)> n) {
            auto m = std::make_unique<NotifierMedia>(std::move(n));
            media = m.get();
            return m;
        };
        std::string error;
        p = make_sdl_platform(b, error);
        ASSERT_TRUE(p) << error;
        Event e;
        while (p->events().poll(e)) {
        }
    }

    Events& ev() { return p->events(); }
    // The platform's one window (window ids are handed out from 1 on each start of SDL's video).
    static SDL_Window* the_window() {
        for (Uint32 id = 1; id < 64; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        return nullptr;
    }
    SdlCanvas& canvas() { return dynamic_cast<SdlCanvas&>(p->canvas()); }

    static void push_key(SDL_Keycode sym, Uint16 mod, Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void push_text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    // The key-downs the queue holds now, as "keycode/mask/text".
    std::vector<std::string> keys_waiting() {
        std::vector<std::string> out;
        Event e;
        while (ev().wait(e, 0)) {
            EXPECT_EQ(e.kind, EventKind::key);
            out.push_back(std::to_string(e.keycode) + "/" + std::to_string(e.shift) + "/" + e.text);
        }
        return out;
    }

    std::unique_ptr<Platform> p;
    NotifierMedia* media = nullptr;
};

using Keys = std::vector<std::string>;

TEST_F(SdlPlatformTest, KeyDownsCarryVirtualKeyMaskAndTypedCharacter) {
    push_key(SDLK_LSHIFT, KMOD_LSHIFT);
    push_key(SDLK_a, KMOD_LSHIFT);
    push_text("A");
    push_key(SDLK_a, KMOD_LSHIFT, SDL_KEYUP);
    push_key(SDLK_EQUALS, KMOD_LCTRL | KMOD_LALT);
    push_key(SDLK_VOLUMEUP, KMOD_NONE);  // no code and types nothing: dropped
    push_key(SDLK_KP_ENTER, KMOD_NUM);
    push_key(SDLK_KP_8, KMOD_NUM);
    push_key(SDLK_KP_8, KMOD_NONE);  // Num Lock off: the keypad's up arrow
    // The Shift key-down must not take the character typed by the key after it.
    EXPECT_EQ(keys_waiting(), (Keys{"16/1/", "65/1/A", "187/6/", "13/0/", "104/0/", "38/0/"}));
}

TEST_F(SdlPlatformTest, UnmappedKeyThatTypesArrivesWithItsText) {
    push_key(0x40000000 | 0x1FF, KMOD_NONE);
    push_text("\xC3\xA4");
    push_text("x");  // a character with no key-down before it is not a key press
    EXPECT_EQ(keys_waiting(), (Keys{"0/0/\xC3\xA4"}));
}

TEST_F(SdlPlatformTest, InjectedChordArrivesAsKeyDownsWithHeldModifiers) {
    for (int k : {vk::control, vk::shift, 84}) ev().inject_key(k, true);
    for (int k : {vk::control, vk::shift, 84}) ev().inject_key(k, false);
    ev().inject_key(vk::tab, true);
    EXPECT_EQ(keys_waiting(), (Keys{"17/2/", "16/3/", "84/3/", "9/0/"}));
}

// Keys sent through the system come back as the system likes: each of the chord's key-downs and
// key-ups is recognised as the game's own whatever the order, and the player's keys still arrive.
TEST(SdlSentKeys, TheChordComesBackInAnyOrderAndNoneIsThePlayers) {
    test::set_env("SDL_VIDEODRIVER", "dummy");
    BackEnds b;
    std::vector<std::pair<int, bool>> sent;
    b.send_key = [&](int k, bool down) { sent.emplace_back(k, down); };
    std::string error;
    auto p = make_sdl_platform(b, error);
    ASSERT_TRUE(p) << error;
    auto back = [](SDL_Keycode sym, bool down) {  // as the system hands the key to SDL's window
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    Event e;
    while (p->events().poll(e)) {
    }
    for (int k : {vk::control, vk::shift, 84}) p->events().inject_key(k, true);
    for (int k : {vk::control, vk::shift, 84}) p->events().inject_key(k, false);
    EXPECT_EQ(sent.size(), 6u);
    back(SDLK_t, false);
    back(SDLK_LSHIFT, true);
    back(SDLK_t, true);
    back(SDLK_LCTRL, false);
    back(SDLK_DOWN, true);  // the player's, in between
    back(SDLK_LCTRL, true);
    back(SDLK_LSHIFT, false);
    back(SDLK_t, true);  // the player's: the chord's own T came back already
    std::vector<int> got;
    while (p->events().poll(e))
        if (e.kind == EventKind::key) got.push_back(e.keycode);
    EXPECT_EQ(got, (std::vector<int>{vk::down, 84}));
}

// Speech injects its chord from inside the handling of an event and then pumps: the chord must be in
// that very pump, or it reaches the key handler after the guard against it is down again.
TEST_F(SdlPlatformTest, KeyInjectedWhileHandlingAnEventIsSeenByTheNextPoll) {
    ev().inject_key(vk::down, true);
    Event e;
    ASSERT_TRUE(ev().poll(e));
    EXPECT_EQ(e.keycode, vk::down);
    ev().inject_key(vk::control, true);
    ASSERT_TRUE(ev().poll(e));
    EXPECT_EQ(e.keycode, vk::control);
    ev().inject_key(vk::shift, true);
    ASSERT_TRUE(ev().wait(e, 0));
    EXPECT_EQ(e.keycode, vk::shift);
    EXPECT_FALSE(ev().poll(e));
}

TEST_F(SdlPlatformTest, TimersFireOnceWithTheirId) {
    // Far enough apart that a machine busy with other tests still starts the second before the first is due.
    ev().start_timer(5, 100);
    ev().start_timer(7, 0);
    std::vector<int> fired;
    Event e;
    while (fired.size() < 2 && ev().wait(e, kPatienceMs)) {
        ASSERT_EQ(e.kind, EventKind::timer);
        fired.push_back(e.timer);
    }
    EXPECT_EQ(fired, (std::vector<int>{7, 5}));
    EXPECT_FALSE(ev().wait(e, 20));  // one shot: nothing more comes
}

TEST_F(SdlPlatformTest, ChannelEndFromAnotherThreadWakesTheWait) {
    ASSERT_NE(media, nullptr);
    std::thread audio([n = media->notify] { n(42); });
    Event e;
    bool got = ev().wait(e, kPatienceMs);
    audio.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(e.kind, EventKind::channel_ended);
    EXPECT_EQ(e.channel, 42);
}

TEST_F(SdlPlatformTest, WindowCloseIsOneQuitEventThenWaitsGiveUp) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    Event e;
    ASSERT_TRUE(ev().wait(e, kPatienceMs));
    EXPECT_EQ(e.kind, EventKind::quit);
    ev().inject_key(vk::tab, true);
    EXPECT_FALSE(ev().wait(e, -1));
    EXPECT_FALSE(ev().poll(e));
}

TEST_F(SdlPlatformTest, QuitClosesTheWindowForGood) {
    ASSERT_TRUE(p->window().set_title("Before"));
    EXPECT_EQ(p->window().title(), "Before");
    ev().inject_key(vk::tab, true);
    ev().quit();
    Event e;
    EXPECT_FALSE(ev().wait(e, -1));
    EXPECT_FALSE(p->window().set_title("After"));
}

TEST_F(SdlPlatformTest, ResizeKeepsThePictureAndAsksForPaint) {
    p->canvas().fill_rect(0, 0, 9, 9, {200, 0, 0});
    p->canvas().present();  // as every repaint ends: drawing still batched is carried out there
    SDL_Window* w = the_window();
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 500, 400);
    Event e;
    bool painted = false;
    while (!painted && ev().wait(e, 0)) painted = e.kind == EventKind::paint;
    EXPECT_TRUE(painted);
    EXPECT_EQ(p->canvas().client_width(), 500);
    EXPECT_EQ(p->canvas().client_height(), 400);
    EXPECT_EQ(canvas().pixel(9, 9), (Rgb{200, 0, 0}));
    // The window of the new size shows the kept picture once it is presented, nothing redrawn.
    p->canvas().present();
    ev().wait(e, 0);
    EXPECT_EQ(canvas().shown_pixel(9, 9), (Rgb{200, 0, 0}));
    EXPECT_EQ(canvas().shown_pixel(10, 10), (Rgb{0, 0, 0}));
}

// ---- canvas

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

TEST_F(SdlPlatformTest, RectanglesIncludeBothCorners) {
    Canvas& c = p->canvas();
    c.clear(kBlack);
    c.fill_rect(12, 11, 10, 10, kRed);  // corners given either way round
    c.outline_rect(30, 30, 34, 33, kBlue);
    struct Case {
        int x, y;
        Rgb colour;
    };
    const Case cases[] = {
        {10, 10, kRed},   {12, 11, kRed},   {9, 10, kBlack},  {13, 11, kBlack}, {12, 12, kBlack},
        {30, 30, kBlue},  {34, 33, kBlue},  {34, 30, kBlue},  {30, 33, kBlue},  {32, 30, kBlue},
        {32, 31, kBlack}, {35, 33, kBlack}, {34, 34, kBlack},
    };
    for (const Case& k : cases) EXPECT_EQ(canvas().pixel(k.x, k.y), k.colour) << k.x << "," << k.y;
}

TEST_F(SdlPlatformTest, RectanglesReachingPastTheEdgesDrawOnlyWhatIsInside) {
    Canvas& c = p->canvas();
    c.clear(kBlack);
    c.outline_rect(INT32_MIN, 5, INT32_MAX, 7, kBlue);  // only its top and bottom edges are inside
    c.fill_rect(-10, INT32_MAX, 3, 700, kRed);          // the bottom-left corner of the window
    int w = c.client_width(), h = c.client_height();
    EXPECT_EQ(canvas().pixel(0, 5), kBlue);
    EXPECT_EQ(canvas().pixel(w - 1, 7), kBlue);
    EXPECT_EQ(canvas().pixel(w / 2, 6), kBlack);
    EXPECT_EQ(canvas().pixel(3, h - 1), kRed);
    EXPECT_EQ(canvas().pixel(4, h - 1), kBlack);
}

TEST_F(SdlPlatformTest, PresentKeepsWhatWasDrawnBefore) {
    Canvas& c = p->canvas();
    c.clear(kBlack);
    c.fill_rect(0, 0, 63, 63, kRed);
    c.present();
    c.fill_rect(64, 0, 127, 63, kBlue);  // one cell repainted
    c.present();
    EXPECT_EQ(canvas().pixel(5, 5), kRed);
    EXPECT_EQ(canvas().pixel(70, 5), kBlue);
}

// Rendering a text ahead draws nothing, and a clip in force stays in force.
TEST_F(SdlPlatformTest, PreparingAheadLeavesThePictureAndTheClipAlone) {
    Canvas& c = p->canvas();
    c.clear(kBlack);
    c.fill_rect(0, 0, 63, 63, kRed);
    c.clip(0, 0, 9, 9);
    c.prepare_text("0", kBlue);
    c.fill_rect(0, 0, 63, 63, kBlue);  // only the clipped corner turns blue
    c.unclip();
    c.present();
    EXPECT_EQ(canvas().pixel(0, 0), kBlue);
    EXPECT_EQ(canvas().pixel(5, 5), kBlue);
    EXPECT_EQ(canvas().pixel(20, 20), kRed);
    EXPECT_EQ(canvas().pixel(70, 5), kBlack);
}

TEST_F(SdlPlatformTest, PresentedPictureReachesTheWindowWhenTheGameWaits) {
    Canvas& c = p->canvas();
    c.clear(kBlack);
    c.present();
    Event e;
    ev().wait(e, 0);
    c.fill_rect(0, 0, 9, 9, kRed);
    c.present();
    c.fill_rect(10, 0, 19, 9, kBlue);  // drawn after the present, before the wait: shown with it
    c.present();
    EXPECT_EQ(canvas().shown_pixel(5, 5), kBlack);  // still handling the key: nothing copied yet
    ev().wait(e, 0);
    EXPECT_EQ(canvas().shown_pixel(5, 5), kRed);
    EXPECT_EQ(canvas().shown_pixel(15, 5), kBlue);
    c.fill_rect(0, 0, 9, 9, kBlue);  // never presented: the window keeps the old picture
    ev().wait(e, 0);
    EXPECT_EQ(canvas().shown_pixel(5, 5), kRed);
    // Only what changed goes to the window again: a block of rows elsewhere arrives whole and in
    // place, and what the window showed before stays (the unpresented blue corner with it now).
    c.fill_rect(100, 3, 109, 12, kWhite);
    c.present();
    ev().wait(e, 0);
    for (auto [x, y] : {std::pair{100, 3}, {109, 3}, {100, 12}, {109, 12}})
        EXPECT_EQ(canvas().shown_pixel(x, y), kWhite) << x << "," << y;
    EXPECT_EQ(canvas().shown_pixel(110, 12), kBlack);
    EXPECT_EQ(canvas().shown_pixel(100, 13), kBlack);
    EXPECT_EQ(canvas().shown_pixel(15, 5), kBlue);
    EXPECT_EQ(canvas().shown_pixel(5, 5), kBlue);
}

// The edges of the letters are mixed with what lies under them, by as much as the letters cover each
// pixel; the same text in another colour covers the same pixels as much.
TEST_F(SdlPlatformTest, TextIsDrawnInItsColourWithoutBackground) {
    Canvas& c = p->canvas();
    c.clear(kBlue);
    c.text(20, 20, "Turn 12: North", kWhite);
    c.text(20, 60, "Turn 12: North", kRed);
    int inked = 0, untouched = 0, outside = 0, edges = 0;
    for (int y = 14; y < 40; ++y)
        for (int x = 14; x < 140; ++x) {
            const Rgb px = canvas().pixel(x, y), red = canvas().pixel(x, y + 40);
            const bool in_line = y >= 20 && y < 20 + 13 && x >= 20;
            if (px == kWhite) in_line ? ++inked : ++outside;
            if (in_line && px == kBlue) ++untouched;
            if (px != kWhite && px != kBlue) ++edges;
            // White over blue: as much red as green, all the blue; red over blue: no green, the blue
            // giving way to the red.
            EXPECT_EQ(px.r, px.g) << x << "," << y;
            EXPECT_EQ(px.b, 255) << x << "," << y;
            EXPECT_EQ(red, (Rgb{px.r, 0, 255 - px.r})) << x << "," << y;
        }
    EXPECT_GT(inked, 20);
    EXPECT_GT(edges, 0);          // the letters are smoothed
    EXPECT_GT(untouched, inked);  // the box around the letters keeps the background
    EXPECT_EQ(outside, 0);        // nothing above, before or below the 13-pixel line
}

// A text drawn in a clip shows exactly the part of it inside the clip, whatever clip was drawn in
// before and after the picture went to the window; once unclipped it shows whole again.
TEST_F(SdlPlatformTest, AClippedTextShowsOnlyWhatLiesInItsClip) {
    Canvas& c = p->canvas();
    const std::string words = "Turn 12: North";
    auto region = [&](int dy) {
        std::vector<Rgb> px;
        for (int y = 14; y < 40; ++y)
            for (int x = 14; x < 140; ++x) px.push_back(canvas().pixel(x, y + dy));
        return px;
    };
    c.clear(kBlue);
    c.text(20, 20, words, kWhite);
    const auto whole = region(0);
    ASSERT_GT(std::count(whole.begin(), whole.end(), kWhite), 20);
    const struct {
        const char* what;
        std::function<void()> before;
    } cases[] = {
        {"nothing clipped before", [] {}},
        {"a fill in another clip before", [&] {
             c.clip(100, 100, 300, 300);
             c.fill_rect(200, 200, 220, 220, kRed);
         }},
        {"the picture shown in the window before", [&] {
             c.clip(100, 100, 300, 300);
             c.fill_rect(200, 200, 220, 220, kRed);
             c.present();
             Event e;
             ev().wait(e, 0);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        c.clear(kBlue);
        k.before();
        c.clip(40, 22, 70, 28);
        c.text(20, 20, words, kWhite);
        c.unclip();
        const auto cut = region(0);
        for (int y = 14; y < 40; ++y)
            for (int x = 14; x < 140; ++x) {
                const std::size_t i = static_cast<std::size_t>(y - 14) * 126 + (x - 14);
                const bool inside = x >= 40 && x <= 70 && y >= 22 && y <= 28;
                EXPECT_EQ(cut[i], inside ? whole[i] : kBlue) << x << "," << y;
            }
        c.text(20, 60, words, kWhite);
        EXPECT_EQ(region(40), whole);
    }
}

// A 24-bit BMP whose pixel (x, y) has red x*10, green y*10 and blue 7, written by SDL.
void write_gradient_bmp(const std::string& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* px = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
            px[0] = 7;
            px[1] = static_cast<Uint8>(y * 10);
            px[2] = static_cast<Uint8>(x * 10);
        }
    ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

Rgb gradient(int x, int y) { return {x * 10, y * 10, 7}; }

TEST_F(SdlPlatformTest, PicturesLoadCopyGrowAndDrawIntoTheWindow) {
    TempFolder dir;
    write_gradient_bmp(dir.path() + "/pic.bmp", 8, 6);
    Canvas& c = p->canvas();
    c.clear(kBlack);
    // Stored names are mapped: backslashes and any letter case.
    int pic = c.load_bmp(dir.path() + "\\PIC.BMP");
    ASSERT_GE(pic, 0);
    int strip = c.create_picture(4, 6);
    ASSERT_GE(strip, 0);
    EXPECT_TRUE(c.copy_block(pic, 2, 1, 4, 5, strip, 0, 0));
    EXPECT_TRUE(c.set_picture_width(strip, 12));              // grows and keeps what was painted
    EXPECT_TRUE(c.copy_block(pic, 0, 0, 8, 6, strip, 8, 0));  // clipped at the strip's right edge
    EXPECT_TRUE(c.draw_block(strip, 0, 0, 12, 6, 100, 200));
    struct Case {
        int x, y;
        Rgb colour;
    };
    const Case cases[] = {
        {100, 200, gradient(2, 1)}, {103, 204, gradient(5, 5)}, {103, 205, kBlack},  // copied block's bottom edge
        {104, 200, kBlack},                                                          // grown part starts empty
        {108, 200, gradient(0, 0)}, {111, 205, gradient(3, 5)}, {112, 200, kBlack},
    };
    for (const Case& k : cases) EXPECT_EQ(canvas().pixel(k.x, k.y), k.colour) << k.x << "," << k.y;
    // Drawn again lower down in a clip, it shows only inside the clip.
    c.clip(102, 301, 104, 303);
    EXPECT_TRUE(c.draw_block(strip, 0, 0, 12, 6, 100, 300));
    c.unclip();
    EXPECT_EQ(canvas().pixel(102, 301), gradient(4, 2));
    EXPECT_EQ(canvas().pixel(104, 303), kBlack);  // the strip's unpainted part, inside the clip
    EXPECT_EQ(canvas().pixel(103, 303), gradient(5, 4));
    for (auto [x, y] : {std::pair{101, 301}, {108, 301}, {102, 300}, {102, 304}, {100, 300}})
        EXPECT_EQ(canvas().pixel(x, y), kBlack) << x << "," << y;
}

// Pasting a file straight into a strip gives what loading it and copying its block gives, clipped alike.
TEST_F(SdlPlatformTest, PastedPictureMatchesLoadedAndCopied) {
    TempFolder dir;
    write_gradient_bmp(dir.path() + "/pic.bmp", 8, 6);
    Canvas& c = p->canvas();
    int loaded = c.load_bmp(dir.path() + "/pic.bmp");
    ASSERT_GE(loaded, 0);
    int copied = c.create_picture(14, 6), pasted = c.create_picture(14, 6);
    for (auto [dx, w] : {std::pair{0, 4}, std::pair{6, 64}}) {  // a block inside, and one running past both edges
        EXPECT_TRUE(c.copy_block(loaded, 0, 0, w, 64, copied, dx, 0));
        EXPECT_TRUE(c.paste_bmp(dir.path() + "\\PIC.BMP", pasted, dx, 0, w, 64));
    }
    c.clear(kBlack);
    c.draw_block(copied, 0, 0, 14, 6, 0, 0);
    c.draw_block(pasted, 0, 0, 14, 6, 0, 10);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 14; ++x) EXPECT_EQ(canvas().pixel(x, y + 10), canvas().pixel(x, y)) << x << "," << y;
    EXPECT_EQ(canvas().pixel(13, 5), gradient(7, 5));
    EXPECT_FALSE(c.paste_bmp(dir.path() + "/missing.bmp", pasted, 0, 0, 8, 6));
    EXPECT_FALSE(c.paste_bmp(dir.path() + "/pic.bmp", 9999, 0, 0, 8, 6));
}

// A pasted file may be decoded only when its block is first needed: whatever is pasted or copied over
// it afterwards still comes out on top, a narrower strip cuts it, and a file decoded ahead while the game
// waits is no longer needed on disk; one gone before its block was needed leaves the block black.
TEST_F(SdlPlatformTest, PastedPicturesComeOutInTheOrderTheyWerePastedWhenEverDecoded) {
    TempFolder dir;
    write_gradient_bmp(dir.path() + "/a.bmp", 8, 6);
    write_gradient_bmp(dir.path() + "/b.bmp", 6, 6);
    Canvas& c = p->canvas();
    const int solid = c.create_picture(2, 2);  // black
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded when drawn");
        const int strip = c.create_picture(24, 6);
        ASSERT_GE(strip, 0);
        EXPECT_TRUE(c.paste_bmp(dir.path() + "/a.bmp", strip, 0, 0, 8, 6));
        EXPECT_TRUE(c.paste_bmp(dir.path() + "/b.bmp", strip, 4, 0, 6, 6));   // over a's right half
        EXPECT_TRUE(c.paste_bmp(dir.path() + "/a.bmp", strip, 12, 0, 8, 6));  // runs past the width set below
        EXPECT_TRUE(c.paste_bmp(dir.path() + "/b.bmp", strip, 10, 3, 6, 6));  // over that one's bottom left
        EXPECT_TRUE(c.copy_block(solid, 0, 0, 2, 2, strip, 8, 4));            // over b's bottom right corner
        EXPECT_TRUE(c.set_picture_width(strip, 16));
        if (ahead) {
            EXPECT_FALSE(c.prepare_pictures(strip, 100));
        }
        c.clear(kWhite);
        EXPECT_TRUE(c.draw_block(strip, 0, 0, 24, 6, 0, 0));
        struct Case {
            int x, y;
            Rgb colour;
        };
        const Case cases[] = {
            {3, 2, gradient(3, 2)},  {4, 2, gradient(0, 2)},  {7, 5, gradient(3, 5)},  {8, 3, gradient(4, 3)},
            {8, 4, kBlack},          {9, 5, kBlack},          {10, 0, kBlack},         {12, 1, gradient(0, 1)},
            {12, 3, gradient(2, 0)}, {15, 5, gradient(5, 2)}, {15, 2, gradient(3, 2)},
            {16, 0, kWhite},  // beyond the narrowed strip: nothing drawn
        };
        for (const Case& k : cases) EXPECT_EQ(canvas().pixel(k.x, k.y), k.colour) << k.x << "," << k.y;
    }

    const int ahead = c.create_picture(16, 6), late = c.create_picture(16, 6);
    EXPECT_TRUE(c.paste_bmp(dir.path() + "/a.bmp", ahead, 0, 0, 8, 6));
    EXPECT_TRUE(c.paste_bmp(dir.path() + "/b.bmp", ahead, 8, 0, 6, 6));
    EXPECT_TRUE(c.paste_bmp(dir.path() + "/b.bmp", late, 8, 0, 6, 6));
    EXPECT_TRUE(c.prepare_pictures(ahead, 1));  // one of two decoded: one left
    EXPECT_FALSE(c.prepare_pictures(ahead, 5));
    EXPECT_FALSE(c.prepare_pictures(9999, 5));
    std::remove((dir.path() + "/a.bmp").c_str());
    std::remove((dir.path() + "/b.bmp").c_str());
    c.clear(kWhite);
    EXPECT_TRUE(c.draw_block(ahead, 0, 0, 16, 6, 0, 10));
    EXPECT_TRUE(c.draw_block(late, 0, 0, 16, 6, 0, 20));
    EXPECT_EQ(canvas().pixel(2, 13), gradient(2, 3));
    EXPECT_EQ(canvas().pixel(9, 13), gradient(1, 3));
    EXPECT_EQ(canvas().pixel(9, 23), kBlack);
}

// A strip of megabytes, as 555 unit pictures make, lies in memory of its own: it starts black, takes
// a picture at its far end, and keeps it when widened (and so moved) and again when narrowed.
TEST_F(SdlPlatformTest, AStripOfMegabytesStartsBlackAndKeepsItsPicturesWhenResized) {
    TempFolder dir;
    write_gradient_bmp(dir.path() + "/pic.bmp", 8, 6);
    Canvas& c = p->canvas();
    const int slots = 556, far = 64 * (slots - 1);
    int strip = c.create_picture(64 * slots, 64);
    ASSERT_GE(strip, 0);
    ASSERT_TRUE(c.paste_bmp(dir.path() + "/pic.bmp", strip, far, 0, 64, 64));
    for (int width : {64 * slots, 64 * (slots + 40), far + 64}) {
        ASSERT_TRUE(c.set_picture_width(strip, width));
        c.clear(kBlack);
        c.fill_rect(0, 0, 40, 20, Rgb{1, 2, 3});
        c.draw_block(strip, far - 8, 0, 16, 6, 0, 0);
        c.draw_block(strip, 64 * 300, 0, 16, 6, 0, 10);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 16; ++x) {
                EXPECT_EQ(canvas().pixel(x, y), x < 8 ? kBlack : gradient(x - 8, y)) << width << ": " << x << "," << y;
                EXPECT_EQ(canvas().pixel(x, y + 10), kBlack) << width << ": " << x << "," << y;
            }
    }
    c.free_picture(strip);
}

TEST_F(SdlPlatformTest, BlockMovedWithinOnePictureOverlappingItself) {
    TempFolder dir;
    write_gradient_bmp(dir.path() + "/pic.bmp", 8, 2);
    Canvas& c = p->canvas();
    c.clear(kBlack);
    int pic = c.load_bmp(dir.path() + "/pic.bmp");
    ASSERT_GE(pic, 0);
    EXPECT_TRUE(c.copy_block(pic, 0, 0, 6, 2, pic, 2, 0));
    EXPECT_TRUE(c.draw_block(pic, 0, 0, 8, 2, 0, 0));
    const int expected_source_x[] = {0, 1, 0, 1, 2, 3, 4, 5};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas().pixel(x, 1), gradient(expected_source_x[x], 1)) << x;
}

// The header of a 24-bit BMP claiming the given size, with no pixels behind it.
std::string bmp_header(std::int32_t w, std::int32_t h) {
    std::string d(54, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>(v >> (8 * i) & 255);
    };
    d[0] = 'B', d[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    d[26] = 1, d[28] = 24;
    return d;
}

TEST_F(SdlPlatformTest, BadPicturesAndBlocksAreRefusedQuietly) {
    TempFolder dir;
    dir.write("notapicture.bmp", "BM this is text");
    Canvas& c = p->canvas();
    EXPECT_EQ(c.load_bmp(dir.path() + "/missing.bmp"), -1);
    EXPECT_EQ(c.load_bmp(dir.path() + "/notapicture.bmp"), -1);
    // A damaged header must not make the game try to hold a picture of that size.
    for (auto [w, h] : {std::pair{200000, 200000}, std::pair{64, INT32_MIN}, std::pair{-64, 64}, std::pair{64, 0}}) {
        dir.write("huge.bmp", bmp_header(w, h));
        EXPECT_EQ(c.load_bmp(dir.path() + "/huge.bmp"), -1) << w << " x " << h;
    }
    EXPECT_EQ(c.create_picture(-1, 64), -1);
    EXPECT_EQ(c.create_picture(1 << 20, 1 << 20), -1);
    int pic = c.create_picture(0, 64);  // an empty strip, before any unit picture is added
    ASSERT_GE(pic, 0);
    EXPECT_FALSE(c.set_picture_width(pic, -5));
    EXPECT_TRUE(c.set_picture_width(pic, 64));
    EXPECT_FALSE(c.copy_block(pic, 0, 0, 64, 64, 9999, 0, 0));
    EXPECT_FALSE(c.draw_block(9999, 0, 0, 64, 64, 0, 0));
    // Far outside every edge, and at the ends of the number range: nothing drawn, nothing broken.
    EXPECT_TRUE(c.copy_block(pic, INT32_MIN, INT32_MAX, 64, 64, pic, INT32_MAX, INT32_MIN));
    EXPECT_TRUE(c.draw_block(pic, -64, 0, 64, 64, INT32_MAX, INT32_MAX));
    c.free_picture(pic);
    EXPECT_FALSE(c.draw_block(pic, 0, 0, 64, 64, 0, 0));
}

// ---- clock and random

TEST_F(SdlPlatformTest, ClockTellsDateTimeAndSecondsThatAgree) {
    Clock& c = p->clock();
    std::string date = c.date_mdy(), time = c.time_hms();
    double seconds = c.seconds_since_midnight();
    ASSERT_EQ(date.size(), 10u) << date;
    EXPECT_TRUE(date[2] == '-' && date[5] == '-') << date;
    int month = std::stoi(date.substr(0, 2)), day = std::stoi(date.substr(3, 2));
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31) << date;
    ASSERT_EQ(time.size(), 8u) << time;
    EXPECT_TRUE(time[2] == ':' && time[5] == ':') << time;
    int of_time =
        std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 + std::stoi(time.substr(6, 2));
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86400.0);
    double apart = std::abs(seconds - of_time);
    EXPECT_TRUE(apart < 2 || apart > 86398) << time << " against " << seconds;  // the same moment, or midnight between
}

TEST_F(SdlPlatformTest, RandomIsRepeatableFromItsSeedAndBelowOne) {
    Random& r = p->random();
    auto draws = [&](double seed) {
        r.seed(seed);
        std::vector<double> v;
        for (int i = 0; i < 1000; ++i) v.push_back(r.next());
        return v;
    };
    std::vector<double> a = draws(83109.25), b = draws(83109.25), c = draws(83109.5);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (double v : a) ASSERT_TRUE(v >= 0 && v < 1) << v;
    for (double v : draws(std::numeric_limits<double>::quiet_NaN())) ASSERT_TRUE(v >= 0 && v < 1) << v;
}

}  // namespace
}  // namespace gm
