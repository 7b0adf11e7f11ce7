// The window's client area and the off-screen pictures, drawn with an SDL renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace gm {

// Everything is drawn into a texture the size of the client area that lives between frames, so a
// repaint of one cell keeps the rest of the picture. present() only marks the picture for showing;
// show() copies it to the window, which the event queue does before it waits. A key that redraws two
// cells and then speaks so reaches its speech without waiting for the window (about a millisecond
// per copy), and the copies of one key's handling become one.
class SdlCanvas : public Canvas {
public:
    // The renderer and font stay owned by the caller; the font may be null (texts are then not drawn).
    SdlCanvas(SDL_Window* window, SDL_Renderer* renderer, TTF_Font* font);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    bool ready() const { return target_ != nullptr; }
    // Follows the window's new client size, keeping what fits of the old picture.
    void resize();
    // Everything after this draws nothing: the window is closing.
    void close();
    // Copies the picture to the window if it was presented since the last copy.
    void show();
    // Carries out the drawing calls still waiting in SDL's batch. The event pump calls it before SDL
    // looks at the system's events: a resize seen there would drop what still waits.
    void flush();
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
    void fill_rects(const std::vector<Box>& boxes, Rgb colour) override;
    void outline_rects(const std::vector<Box>& boxes, Rgb colour) override;
    void prepare_text(const std::string& utf8, Rgb colour) override;
    void prepare_cells(int cells) override;
    void clip(int x1, int y1, int x2, int y2) override;
    void unclip() override;
    void present() override;
    // Rendered texts kept (least recently drawn dropped first), and the pixels they hold.
    std::size_t cached_texts() const { return texts_.size(); }
    long long cached_text_pixels() const { return text_pixels_; }

    int create_picture(int width, int height) override;
    int load_bmp(const std::string& path) override;
    bool paste_bmp(const std::string& path, int to, int dx, int dy, int w, int h) override;
    bool set_picture_width(int picture, int width) override;
    bool copy_block(int from, int sx, int sy, int w, int h, int to, int dx, int dy) override;
    bool draw_block(int from, int sx, int sy, int w, int h, int dx, int dy) override;
    void free_picture(int picture) override { pictures_.erase(picture); }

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
    struct Picture {
        int w = 0, h = 0;
        Pixels px;
    };
    struct CachedText {
        SDL_Texture* texture;
        int w, h;
        std::uint64_t used;  // the draw count when last drawn
    };

    Picture* find(int picture);
    int add_picture(Picture p);
    bool set_colour(Rgb colour);
    Rgb read_pixel(int x, int y);
    CachedText* rendered(const std::string& utf8, Rgb colour);
    void drop_text_cache();
    void drop_oldest_texts();
    std::size_t visible_prefix(const std::string& utf8, int width);
    SDL_Texture* block_texture(int w, int h);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    TTF_Font* font_;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* block_ = nullptr;  // streaming texture that carries picture blocks to the window
    int block_w_ = 0, block_h_ = 0;
    int width_ = 0, height_ = 0;
    bool closed_ = false;
    bool presented_ = false;  // presented and not yet shown
    std::map<int, Picture> pictures_;
    int next_picture_ = 1;
    bool clipped_ = false;
    int clip_x_ = 0, clip_y_ = 0, clip_w_ = 0, clip_h_ = 0;
    bool sdl_clipped_ = false;       // whether the renderer holds a clip
    bool sdl_clip_current_ = true;   // whether the renderer's clip (or none) is the one above
    void apply_clip();
    void renderer_clip_unknown();
    std::unordered_map<std::string, CachedText> texts_;
    long long text_pixels_ = 0;
    std::uint64_t text_draws_ = 0;
    std::unordered_map<std::uint32_t, int> advances_;  // glyph advances in pixels, by code point
};

}  // namespace gm
