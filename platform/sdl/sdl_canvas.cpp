// Drawing on SDL: a persistent target texture for the client area, SDL_ttf texts, pictures in memory.
#include "platform/sdl/sdl_canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <utility>

#include "platform/bmp.h"
#include "platform/posix/files.h"
#include "platform/utf8.h"

namespace gm {

namespace {

// A picture larger than this is refused rather than allocated: no unit strip comes near it.
constexpr long long kMaxPicturePixels = 1LL << 25;
constexpr int kMaxPictureSide = 1 << 20;
// Rendered texts are kept, least recently used dropped first. The largest map shows two texts in each
// of its 5,250 cells, most of them distinct health figures, so the cache holds a full map's worth with
// room to spare; the pixel bound keeps long texts from taking more than 64 MB of textures.
constexpr std::size_t kMaxCachedTexts = 16384;
constexpr long long kMaxCachedTextPixels = 16LL << 20;

Uint8 channel(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

std::uint32_t xrgb(Rgb c) {
    return static_cast<std::uint32_t>(channel(c.r)) << 16 | static_cast<std::uint32_t>(channel(c.g)) << 8 |
           channel(c.b);
}

bool picture_size_ok(int w, int h) {
    return w >= 0 && h >= 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
           static_cast<long long>(w) * h <= kMaxPicturePixels;
}

// Corners beyond the client area are pulled in to just outside it, where they draw nothing, so no
// width or height can overflow.
SDL_Rect inclusive_rect(int x1, int y1, int x2, int y2, int width, int height) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::clamp(x1, -1, width), x2 = std::clamp(x2, -1, width);
    y1 = std::clamp(y1, -1, height), y2 = std::clamp(y2, -1, height);
    return SDL_Rect{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

// The part of a w x h block at (sx, sy) that lies inside a picture, and how far its corner moved.
struct Clip {
    int sx, sy, w, h;
    long long shift_x, shift_y;
};

Clip clip_to(int pw, int ph, long long sx, long long sy, int w, int h) {
    long long x0 = std::max(sx, 0LL), y0 = std::max(sy, 0LL);
    long long x1 = std::min(sx + w, static_cast<long long>(pw)), y1 = std::min(sy + h, static_cast<long long>(ph));
    if (x1 <= x0 || y1 <= y0) return Clip{0, 0, 0, 0, 0, 0};
    return Clip{static_cast<int>(x0),
                static_cast<int>(y0),
                static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0),
                x0 - sx,
                y0 - sy};
}

bool fits_int(long long v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

SdlCanvas::SdlCanvas(SDL_Window* window, SDL_Renderer* renderer, TTF_Font* font)
    : window_(window), renderer_(renderer), font_(font) {
    resize();
}

SdlCanvas::~SdlCanvas() {
    drop_text_cache();
    if (block_) SDL_DestroyTexture(block_);
    if (target_) SDL_DestroyTexture(target_);
}

void SdlCanvas::resize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (target_ && w == width_ && h == height_) return;
    flush();
    SDL_Texture* fresh = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!fresh) return;  // keep drawing into the old one; the game repaints at its size
    SDL_SetRenderTarget(renderer_, fresh);
    renderer_clip_unknown();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (target_) {
        SDL_Rect keep{0, 0, std::min(w, width_), std::min(h, height_)};
        SDL_RenderCopy(renderer_, target_, &keep, &keep);
        SDL_DestroyTexture(target_);
    }
    target_ = fresh;
    width_ = w;
    height_ = h;
}

void SdlCanvas::close() { closed_ = true; }

Rgb SdlCanvas::read_pixel(int x, int y) {
    if (!target_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    SDL_Rect one{x, y, 1, 1};
    std::uint32_t v = 0;
    if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGB888, &v, 4) != 0) return {};
    return Rgb{static_cast<int>(v >> 16 & 255), static_cast<int>(v >> 8 & 255), static_cast<int>(v & 255)};
}

Rgb SdlCanvas::pixel(int x, int y) { return read_pixel(x, y); }

Rgb SdlCanvas::shown_pixel(int x, int y) {
    SDL_SetRenderTarget(renderer_, nullptr);
    Rgb c = read_pixel(x, y);
    SDL_SetRenderTarget(renderer_, target_);
    renderer_clip_unknown();
    return c;
}

bool SdlCanvas::set_colour(Rgb colour) {
    if (closed_ || !target_) return false;
    SDL_SetRenderDrawColor(renderer_, channel(colour.r), channel(colour.g), channel(colour.b), 255);
    return true;
}

void SdlCanvas::clear(Rgb colour) {
    if (set_colour(colour)) SDL_RenderClear(renderer_);
}

void SdlCanvas::fill_rect(int x1, int y1, int x2, int y2, Rgb colour) {
    if (!set_colour(colour)) return;
    apply_clip();
    SDL_Rect r = inclusive_rect(x1, y1, x2, y2, width_, height_);
    SDL_RenderFillRect(renderer_, &r);
}

// Four one-pixel bars rather than SDL's line drawing, whose end pixels differ between renderers.
void SdlCanvas::outline_rect(int x1, int y1, int x2, int y2, Rgb colour) {
    if (!set_colour(colour)) return;
    apply_clip();
    SDL_Rect r = inclusive_rect(x1, y1, x2, y2, width_, height_);
    SDL_Rect bars[] = {
        {r.x, r.y, r.w, 1}, {r.x, r.y + r.h - 1, r.w, 1}, {r.x, r.y, 1, r.h}, {r.x + r.w - 1, r.y, 1, r.h}};
    SDL_RenderFillRects(renderer_, bars, 4);
}

void SdlCanvas::fill_rects(const std::vector<Box>& boxes, Rgb colour) {
    if (boxes.empty() || !set_colour(colour)) return;
    apply_clip();
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    for (const Box& b : boxes) rects.push_back(inclusive_rect(b.x1, b.y1, b.x2, b.y2, width_, height_));
    SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
}

void SdlCanvas::outline_rects(const std::vector<Box>& boxes, Rgb colour) {
    if (boxes.empty() || !set_colour(colour)) return;
    apply_clip();
    // Four one-pixel bars each, as outline_rect draws them.
    std::vector<SDL_Rect> bars;
    bars.reserve(boxes.size() * 4);
    for (const Box& b : boxes) {
        SDL_Rect r = inclusive_rect(b.x1, b.y1, b.x2, b.y2, width_, height_);
        bars.insert(bars.end(), {{r.x, r.y, r.w, 1}, {r.x, r.y + r.h - 1, r.w, 1}, {r.x, r.y, 1, r.h},
                                 {r.x + r.w - 1, r.y, 1, r.h}});
    }
    SDL_RenderFillRects(renderer_, bars.data(), static_cast<int>(bars.size()));
}

SdlCanvas::CachedText* SdlCanvas::rendered(const std::string& utf8, Rgb colour) {
    std::string key = utf8;
    std::uint32_t rgb = xrgb(colour);
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&rgb), sizeof rgb);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = ++text_draws_;
        return &it->second;
    }
    SDL_Color c{channel(colour.r), channel(colour.g), channel(colour.b), 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font_, utf8.c_str(), c);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    long long pixels = static_cast<long long>(w) * h;
    if (texts_.size() >= kMaxCachedTexts || text_pixels_ + pixels > kMaxCachedTextPixels) drop_oldest_texts();
    text_pixels_ += pixels;
    return &texts_.emplace(std::move(key), CachedText{t, w, h, ++text_draws_}).first->second;
}

// The least recently drawn quarter goes at once: one pass over the cache now and then, rather than
// an ordered list touched on every draw of a full map.
void SdlCanvas::drop_oldest_texts() {
    std::vector<std::uint64_t> used;
    used.reserve(texts_.size());
    for (const auto& [key, entry] : texts_) used.push_back(entry.used);
    auto cut = used.begin() + static_cast<std::ptrdiff_t>(used.size() / 4);
    std::nth_element(used.begin(), cut, used.end());
    const std::uint64_t oldest_kept = cut == used.end() ? UINT64_MAX : *cut;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used < oldest_kept || texts_.size() >= kMaxCachedTexts) {
            SDL_DestroyTexture(it->second.texture);
            text_pixels_ -= static_cast<long long>(it->second.w) * it->second.h;
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlCanvas::drop_text_cache() {
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
    texts_.clear();
    text_pixels_ = 0;
}

// The bytes of the text whose glyphs can reach into the first `width` pixels. On the largest map a
// cell shows a pixel or two of each label; rendering and keeping only that start makes thousands of
// distinct health figures a handful of cached pieces, and the pixels shown are the same.
std::size_t SdlCanvas::visible_prefix(const std::string& utf8, int width) {
    constexpr int kSlack = 4;  // kerning and glyphs that lean left of their start
    int pos = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (pos >= width + kSlack) return i;
        // A byte that begins no character is taken as one of its own.
        const std::size_t n = std::max<std::size_t>(utf8::sequence_length(utf8[i]), 1);
        if (i + n > utf8.size()) return utf8.size();
        const std::uint32_t cp = utf8::decode(utf8, i, n);
        auto [it, fresh] = advances_.try_emplace(cp, 0);
        if (fresh) {
            int minx, maxx, miny, maxy, advance = 0;
            if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return utf8.size();
            it->second = std::max({advance, maxx, 0});
        }
        pos += it->second;
        i += n;
    }
    return utf8.size();
}

void SdlCanvas::text(int x, int y, const std::string& utf8, Rgb colour) {
    if (closed_ || !target_ || !font_ || utf8.empty()) return;
    CachedText* t = nullptr;
    if (clipped_) {
        // A text that starts beyond the clip's right or bottom edge is not even rendered.
        int width = clip_x_ + clip_w_ - x;
        if (width <= 0 || y >= clip_y_ + clip_h_) return;
        std::size_t keep = visible_prefix(utf8, width);
        t = keep < utf8.size() ? rendered(utf8.substr(0, keep), colour) : rendered(utf8, colour);
    } else {
        t = rendered(utf8, colour);
    }
    if (!t) return;
    SDL_Rect dst{x, y, t->w, t->h};
    if (!clipped_) {
        apply_clip();
        SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
        return;
    }
    // Cut to the clip here rather than by the renderer's clip, which would cost two calls a cell.
    const long long x0 = std::max<long long>(x, clip_x_), y0 = std::max<long long>(y, clip_y_);
    const long long x1 = std::min<long long>(static_cast<long long>(x) + t->w, static_cast<long long>(clip_x_) + clip_w_);
    const long long y1 = std::min<long long>(static_cast<long long>(y) + t->h, static_cast<long long>(clip_y_) + clip_h_);
    if (x1 <= x0 || y1 <= y0) return;
    if (sdl_clipped_) apply_clip();  // a clip left in the renderer must be the current one
    SDL_Rect src{static_cast<int>(x0 - x), static_cast<int>(y0 - y), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    SDL_Rect part{static_cast<int>(x0), static_cast<int>(y0), src.w, src.h};
    SDL_RenderCopy(renderer_, t->texture, &src, &part);
}

void SdlCanvas::prepare_text(const std::string& utf8, Rgb colour) {
    if (!closed_ && target_ && font_ && !utf8.empty()) rendered(utf8, colour);
}

// The renderer keeps the room its largest batch of drawing needed; the first picture of a large field
// would otherwise pay for growing it (fresh memory, page by page), about half again a repaint's time.
// The same calls go to a small texture of their own, so the window's picture is untouched.
void SdlCanvas::prepare_cells(int cells) {
    if (closed_ || !target_ || cells <= 0) return;
    SDL_Texture* scratch = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, 16, 16);
    if (!scratch) return;
    flush();
    CachedText* t = font_ ? rendered("0", {0, 0, 0}) : nullptr;
    SDL_SetRenderTarget(renderer_, scratch);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    const SDL_Rect cell{0, 0, 8, 8};
    const SDL_Rect bars[] = {{0, 0, 8, 1}, {0, 7, 8, 1}, {0, 0, 1, 8}, {7, 0, 1, 8}};
    for (int i = 0; i < cells; ++i) {
        SDL_RenderSetClipRect(renderer_, &cell);
        SDL_RenderFillRect(renderer_, &cell);
        SDL_RenderFillRects(renderer_, bars, 4);
        if (t) {
            SDL_Rect dst{1, 1, t->w, t->h};
            SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
            SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    flush();
    SDL_SetRenderTarget(renderer_, target_);
    renderer_clip_unknown();
    SDL_DestroyTexture(scratch);
}

void SdlCanvas::clip(int x1, int y1, int x2, int y2) {
    if (closed_ || !target_) return;
    SDL_Rect r = inclusive_rect(x1, y1, x2, y2, width_, height_);
    clip_x_ = r.x, clip_y_ = r.y, clip_w_ = r.w, clip_h_ = r.h;
    clipped_ = true;
    sdl_clip_current_ = false;
}

void SdlCanvas::unclip() {
    if (!clipped_) return;
    clipped_ = false;
    sdl_clip_current_ = !sdl_clipped_;
}

// The clip is handed to the renderer only when a drawing call needs it: on the largest map every
// cell is clipped, and texts, its only clipped drawing there, are cut to the clip without it.
void SdlCanvas::apply_clip() {
    if (sdl_clip_current_) return;
    SDL_Rect r{clip_x_, clip_y_, clip_w_, clip_h_};
    SDL_RenderSetClipRect(renderer_, clipped_ ? &r : nullptr);
    sdl_clipped_ = clipped_;
    sdl_clip_current_ = true;
}

// After the renderer's target was changed, what clip it holds is not ours to assume.
void SdlCanvas::renderer_clip_unknown() {
    sdl_clipped_ = true;
    sdl_clip_current_ = false;
}

void SdlCanvas::present() {
    presented_ = true;
    flush();  // nothing waits in a batch past a repaint
}

void SdlCanvas::flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void SdlCanvas::show() {
    if (!presented_ || closed_ || !target_) return;
    presented_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    renderer_clip_unknown();
}

SdlCanvas::Picture* SdlCanvas::find(int picture) {
    auto it = pictures_.find(picture);
    return it == pictures_.end() ? nullptr : &it->second;
}

int SdlCanvas::add_picture(Picture p) {
    int id = next_picture_++;
    pictures_.emplace(id, std::move(p));
    return id;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {
constexpr std::size_t kLargePage = std::size_t{2} << 20;
}
#endif

SdlCanvas::Pixels::Pixels(std::size_t count) : count_(count) {
    if (count == 0) return;
    if (count > SIZE_MAX / sizeof(std::uint32_t)) throw std::bad_alloc();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (const std::size_t bytes = count * sizeof(std::uint32_t); bytes >= kLargePage) {
        // Mapped with a large page's worth to spare, so the pixels can begin on a large page's
        // boundary; a fresh anonymous mapping reads as zero.
        const std::size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage + kLargePage;
        void* m = mmap(nullptr, whole, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(m);
        const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
        madvise(reinterpret_cast<void*>(aligned), whole - (aligned - start), MADV_HUGEPAGE);  // refused: small pages
        mapped_ = m;
        mapped_bytes_ = whole;
        px_ = reinterpret_cast<std::uint32_t*>(aligned);
        return;
    }
#endif
    px_ = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
    if (!px_) throw std::bad_alloc();
}

SdlCanvas::Pixels::Pixels(Pixels&& other) noexcept
    : px_(std::exchange(other.px_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      mapped_(std::exchange(other.mapped_, nullptr)),
      mapped_bytes_(std::exchange(other.mapped_bytes_, 0)) {}

SdlCanvas::Pixels& SdlCanvas::Pixels::operator=(Pixels&& other) noexcept {
    if (this != &other) {
        release();
        px_ = std::exchange(other.px_, nullptr);
        count_ = std::exchange(other.count_, 0);
        mapped_ = std::exchange(other.mapped_, nullptr);
        mapped_bytes_ = std::exchange(other.mapped_bytes_, 0);
    }
    return *this;
}

SdlCanvas::Pixels::~Pixels() { release(); }

void SdlCanvas::Pixels::release() noexcept {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (mapped_) {
        munmap(mapped_, mapped_bytes_);
        mapped_ = nullptr;
        px_ = nullptr;
        return;
    }
#endif
    std::free(px_);
    px_ = nullptr;
}

int SdlCanvas::create_picture(int width, int height) {
    if (!picture_size_ok(width, height)) return -1;
    return add_picture(Picture{width, height, Pixels(static_cast<std::size_t>(width) * height)});
}

namespace {

// Whether the size a BMP header claims is one we make room for: SDL makes room for the claimed size
// first, so a damaged header could ask for gigabytes.
bool bmp_size_ok(std::string_view bytes) {
    const auto h = read_bmp_header(bytes);
    return h && h->width > 0 && h->height > 0 && h->width <= kMaxPictureSide && h->height <= kMaxPictureSide &&
           h->width * h->height <= kMaxPicturePixels;
}

// A BMP file's bytes, read in one open; empty when the file is missing or its header claims a size
// refused here.
std::string bmp_bytes(const std::string& path) {
    // The largest picture allowed at 32 bits a pixel, with room for the headers and a palette.
    constexpr std::size_t kMaxBytes = static_cast<std::size_t>(kMaxPicturePixels) * 4 + (1 << 16);
    std::string bytes;
    if (read_stored(path, kMaxBytes, bytes) != FileRead::read) return {};
    if (!bmp_size_ok(bytes)) return {};
    return bytes;
}

// Decoded by SDL from the bytes, as 32-bit pixels; null when they are no picture.
SDL_Surface* decode_bmp(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    return s;
}

// The plain kind every unit picture is saved as (uncompressed, 24 or 32 bits a pixel, all its rows
// in the file) copied straight from the file's bytes into place: a w x h block of its top left into
// `to` at (dx, dy), clipped to both. False for any other kind, which SDL then decodes.
bool paste_plain_bmp(const std::string& bytes, int w, int h, SdlCanvas::Pixels& to, int tw, int th, long long dx,
                     long long dy) {
    const auto header = read_bmp_header(bytes);
    if (!header || bytes.size() < BmpHeader::kWindowsBytes) return false;
    const std::uint32_t offset = header->offset, bits = header->bits;
    if (header->info_size < 40 || header->compression != 0 || (bits != 24 && bits != 32) || header->planes != 1)
        return false;
    const long long pw = header->width, ph = header->height, stride = header->stride();
    if (pw <= 0 || ph <= 0 || !header->rows_within(bytes.size())) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    Clip src = clip_to(static_cast<int>(pw), static_cast<int>(ph), 0, 0, w, h);
    Clip dst = clip_to(tw, th, dx + src.shift_x, dy + src.shift_y, src.w, src.h);
    const int step = static_cast<int>(bits / 8);
    for (int y = 0; y < dst.h; ++y) {
        const long long row = dst.shift_y + y;  // counted from the top
        const unsigned char* in =
            b + offset + (header->top_down ? row : ph - 1 - row) * stride + static_cast<long long>(dst.shift_x) * step;
        std::uint32_t* out = &to[static_cast<std::size_t>(dst.sy + y) * tw + dst.sx];
        // Each pixel read as four bytes at once, its fourth masked off: in a 24-bit file that byte is
        // the next pixel's, and after the file's last pixel it is the string's closing null.
        for (int x = 0; x < dst.w; ++x, in += step) {
            std::uint32_t v;
            std::memcpy(&v, in, sizeof v);
            out[x] = SDL_SwapLE32(v) & 0xFFFFFFu;
        }
    }
    return true;
}

// Copies a w x h block of a decoded surface's top left into `to` at (dx, dy), clipped to both.
void copy_surface(SDL_Surface* s, int w, int h, SdlCanvas::Pixels& to, int tw, int th, long long dx, long long dy) {
    Clip src = clip_to(s->w, s->h, 0, 0, w, h);
    Clip dst = clip_to(tw, th, dx + src.shift_x, dy + src.shift_y, src.w, src.h);
    if (dst.w <= 0 || dst.h <= 0 || SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < dst.h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(dst.shift_y + y) * s->pitch) +
            dst.shift_x;
        std::uint32_t* out = &to[static_cast<std::size_t>(dst.sy + y) * tw + dst.sx];
        for (int x = 0; x < dst.w; ++x) out[x] = row[x] & 0xFFFFFFu;
    }
    SDL_UnlockSurface(s);
}

}  // namespace

int SdlCanvas::load_bmp(const std::string& path) {
    SDL_Surface* s = decode_bmp(bmp_bytes(path));
    if (!s) return -1;
    int id = -1;
    if (picture_size_ok(s->w, s->h)) {
        Picture p{s->w, s->h, Pixels(static_cast<std::size_t>(s->w) * s->h)};
        copy_surface(s, s->w, s->h, p.px, p.w, p.h, 0, 0);
        id = add_picture(std::move(p));
    }
    SDL_FreeSurface(s);
    return id;
}

bool SdlCanvas::paste_bmp(const std::string& path, int to, int dx, int dy, int w, int h) {
    Picture* t = find(to);
    if (!t) return false;
    const std::string bytes = bmp_bytes(path);
    if (bytes.empty()) return false;
    if (w <= 0 || h <= 0 || paste_plain_bmp(bytes, w, h, t->px, t->w, t->h, dx, dy)) return true;
    SDL_Surface* s = decode_bmp(bytes);
    if (!s) return false;
    copy_surface(s, w, h, t->px, t->w, t->h, dx, dy);
    SDL_FreeSurface(s);
    return true;
}

bool SdlCanvas::set_picture_width(int picture, int width) {
    Picture* p = find(picture);
    if (!p || !picture_size_ok(width, p->h)) return false;
    Pixels px(static_cast<std::size_t>(width) * p->h);
    int keep = std::min(width, p->w);
    for (int y = 0; y < p->h; ++y)
        std::copy_n(p->px.begin() + static_cast<std::ptrdiff_t>(y) * p->w, keep,
                    px.begin() + static_cast<std::ptrdiff_t>(y) * width);
    p->w = width;
    p->px = std::move(px);
    return true;
}

bool SdlCanvas::copy_block(int from, int sx, int sy, int w, int h, int to, int dx, int dy) {
    Picture* f = find(from);
    Picture* t = find(to);
    if (!f || !t) return false;
    if (w <= 0 || h <= 0) return true;
    Clip src = clip_to(f->w, f->h, sx, sy, w, h);
    Clip dst = clip_to(t->w, t->h, dx + src.shift_x, dy + src.shift_y, src.w, src.h);
    if (dst.w <= 0 || dst.h <= 0) return true;
    // Through a scratch copy, so a block moved within one picture may overlap itself.
    std::vector<std::uint32_t> block(static_cast<std::size_t>(dst.w) * dst.h);
    for (int y = 0; y < dst.h; ++y)
        std::copy_n(f->px.begin() + static_cast<std::ptrdiff_t>(src.sy + dst.shift_y + y) * f->w + src.sx + dst.shift_x,
                    dst.w, block.begin() + static_cast<std::ptrdiff_t>(y) * dst.w);
    for (int y = 0; y < dst.h; ++y)
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(y) * dst.w, dst.w,
                    t->px.begin() + static_cast<std::ptrdiff_t>(dst.sy + y) * t->w + dst.sx);
    return true;
}

SDL_Texture* SdlCanvas::block_texture(int w, int h) {
    if (block_ && w <= block_w_ && h <= block_h_) return block_;
    int nw = std::max(w, block_w_), nh = std::max(h, block_h_);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, nw, nh);
    if (!t) return nullptr;
    if (block_) SDL_DestroyTexture(block_);
    block_ = t;
    block_w_ = nw;
    block_h_ = nh;
    return block_;
}

bool SdlCanvas::draw_block(int from, int sx, int sy, int w, int h, int dx, int dy) {
    Picture* f = find(from);
    if (!f) return false;
    if (closed_ || !target_ || w <= 0 || h <= 0) return true;
    Clip src = clip_to(f->w, f->h, sx, sy, w, h);
    if (src.w <= 0 || src.h <= 0) return true;
    SDL_Texture* t = block_texture(src.w, src.h);
    if (!t) return false;
    SDL_Rect part{0, 0, src.w, src.h};
    const std::uint32_t* first = &f->px[static_cast<std::size_t>(src.sy) * f->w + src.sx];
    if (SDL_UpdateTexture(t, &part, first, f->w * 4) != 0) return false;
    long long tx = dx + src.shift_x, ty = dy + src.shift_y;
    if (!fits_int(tx) || !fits_int(ty)) return true;
    SDL_Rect to{static_cast<int>(tx), static_cast<int>(ty), src.w, src.h};
    apply_clip();
    return SDL_RenderCopy(renderer_, t, &part, &to) == 0;
}

}  // namespace gm
