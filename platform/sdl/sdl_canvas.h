// The window's client area and the off-screen pictures, drawn with an SDL renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace gm {

// Everything is drawn into a picture of the client area in memory that lives between frames, so a
// repaint of one cell keeps the rest. Drawing there is plain loops over pixels: a full repaint of the
// largest field is some 20,000 fills, frames and texts, each of them a sliver of a few pixels, and
// SDL's renderer costs more to take and carry out each call than the pixels themselves cost.
// present() only marks the picture for showing; show() hands what changed to the renderer, which
// copies it to the window; the event queue does that before it waits. A key that redraws two cells
// and then speaks so reaches its speech without waiting for the window, and the copies of one key's
// handling become one.
class SdlCanvas : public Canvas {
public:
    // The renderer and font stay owned by the caller; the font may be null (texts are then not drawn).
    SdlCanvas(SDL_Window* window, SDL_Renderer* renderer, TTF_Font* font);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    bool ready() const { return screen_ != nullptr; }
    // Follows the window's new client size, keeping what fits of the old picture.
    void resize();
    // Everything after this draws nothing: the window is closing.
    void close();
    // Copies the picture to the window if it was presented since the last copy.
    void show();
    // The colour of one pixel of the client area as drawn so far, and as the window shows it (for
    // tests and diagnostics).
    Rgb pixel(int x, int y);
    Rgb shown_pixel(int x, int y);

    int client_width() override { return width_; }
    int client_height() override { return height_; }
    void clear(Rgb colour) override;
    void fill_rect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void outline_rect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void text(int x, int y, const std::string& utf8, Rgb colour) override;
    void prepare_text(const std::string& utf8, Rgb colour) override;
    void clip(int x1, int y1, int x2, int y2) override;
    void unclip() override;
    void present() override;
    // Rendered texts kept (least recently drawn dropped first), and the pixels they hold (a byte each).
    std::size_t cached_texts() const { return texts_.size(); }
    long long cached_text_pixels() const { return text_pixels_; }

    int create_picture(int width, int height) override;
    int load_bmp(const std::string& path) override;
    bool paste_bmp(const std::string& path, int to, int dx, int dy, int w, int h) override;
    bool set_picture_width(int picture, int width) override;
    bool copy_block(int from, int sx, int sy, int w, int h, int to, int dx, int dy) override;
    bool draw_block(int from, int sx, int sy, int w, int h, int dx, int dy) override;
    void free_picture(int picture) override { pictures_.erase(picture); }
    bool prepare_pictures(int picture, int count) override;

    // Off-screen pictures are plain 32-bit XRGB pixels in memory: unit pictures are laid side by
    // side in one strip that can be far wider than any texture a renderer allows. Pixels in memory
    // the system may back with large pages: the unit strip is megabytes, and in small pages its first
    // paste alone faults in thousands of them one by one. Zero when made, and cleared only by the
    // system: memory fresh from it already reads as zero. Made at their size, never resized.
    class Pixels {
    public:
        Pixels() = default;
        explicit Pixels(std::size_t count);
        Pixels(Pixels&& other) noexcept;
        Pixels& operator=(Pixels&& other) noexcept;
        Pixels(const Pixels&) = delete;
        Pixels& operator=(const Pixels&) = delete;
        ~Pixels();
        std::uint32_t* begin() { return px_; }
        const std::uint32_t* begin() const { return px_; }
        std::uint32_t& operator[](std::size_t i) { return px_[i]; }
        const std::uint32_t& operator[](std::size_t i) const { return px_[i]; }
        std::size_t size() const { return count_; }

    private:
        void release() noexcept;
        std::uint32_t* px_ = nullptr;
        std::size_t count_ = 0;
        void* mapped_ = nullptr;  // the whole mapping, when the pixels lie in large pages of their own
        std::size_t mapped_bytes_ = 0;
    };

private:
    // A file pasted into a picture, checked and not decoded yet: the unit strip's 555 pictures are
    // megabytes of fresh memory, most of them never shown in a game, and start-up would wait for
    // all of them. The file is read again when its block is first drawn or copied (or ahead, while
    // the game waits). A picture's pending files never overlap one another: a paste over one decodes
    // it first, so each can be decoded on its own, in any order.
    struct Pending {
        std::string path;
        int dx, dy, w, h;
    };
    struct Picture {
        int w = 0, h = 0;
        Pixels px;
        std::vector<Pending> pending;
    };
    // A text's shape: how much of each pixel its letters cover, 0 to 255. The same in every colour.
    struct CachedText {
        std::vector<std::uint8_t> cover;
        int w, h;
        std::uint64_t used;  // the draw count when last drawn
    };
    // Pixels from (x0, y0) up to but not including (x1, y1).
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Picture* find(int picture);
    // Decodes the picture's pending files that reach into the block from (x0, y0) to (x1, y1).
    void decode_pending(Picture& p, long long x0, long long y0, long long x1, long long y1);
    void decode(Picture& p, const Pending& file);
    int add_picture(Picture p);
    bool drawing() const { return !closed_ && screen_; }
    Area bounds() const;
    Area inside(long long x0, long long y0, long long x1, long long y1) const;
    void changed(const Area& a);
    void fill(const Area& a, Rgb colour);
    void bars(int x1, int y1, int x2, int y2, Rgb colour);
    CachedText* rendered(std::string_view utf8);
    void drop_oldest_texts();
    std::size_t visible_prefix(const std::string& utf8, int width);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    TTF_Font* font_;
    SDL_Texture* screen_ = nullptr;  // what the renderer copies to the window, the client area's size
    Pixels frame_;                   // the picture drawn, XRGB, width_ x height_
    int width_ = 0, height_ = 0;
    Area changed_;                   // what was drawn since the renderer last took the picture
    bool keeps_window_ = false;      // whether the renderer keeps the window's picture between copies
    bool closed_ = false;
    bool presented_ = false;  // presented and not yet shown
    std::map<int, Picture> pictures_;
    int next_picture_ = 1;
    bool clipped_ = false;
    Area clip_;
    std::unordered_map<std::string, CachedText, TextHash, std::equal_to<>> texts_;
    long long text_pixels_ = 0;
    std::uint64_t text_draws_ = 0;
    std::unordered_map<std::uint32_t, int> advances_;  // glyph advances in pixels, by code point
};

}  // namespace gm
