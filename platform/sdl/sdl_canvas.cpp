// Drawing on SDL: the client area and the pictures in memory, SDL_ttf texts, the renderer for the window.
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
#include <optional>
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
// room to spare; the pixel bound keeps long texts from taking more than 16 MB.
constexpr std::size_t kMaxCachedTexts = 16384;
constexpr long long kMaxCachedTextPixels = 16LL << 20;

Uint8 channel(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

std::uint32_t xrgb(Rgb c) {
    return static_cast<std::uint32_t>(channel(c.r)) << 16 | static_cast<std::uint32_t>(channel(c.g)) << 8 |
           channel(c.b);
}

// A row of one colour in a few wide stores: a full repaint of the largest field is some 100,000 rows of
// 1 to 16 pixels (the grounds and frames of cells a few pixels wide) and the client area twice over.
// Rows of 4 pixels or more are covered by copies of 16 bytes, the last one overlapping the one
// before it where the row is no multiple of 4.
void fill_row(std::uint32_t* out, int n, std::uint32_t v) {
    if (n < 4) {
        for (; n > 0; --n) *out++ = v;
        return;
    }
    const std::uint32_t four[4] = {v, v, v, v};
    std::uint32_t* const last = out + n - 4;
    for (; out < last; out += 4) std::memcpy(out, four, sizeof four);
    std::memcpy(last, four, sizeof four);
}

bool picture_size_ok(int w, int h) {
    return w >= 0 && h >= 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
           static_cast<long long>(w) * h <= kMaxPicturePixels;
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

}  // namespace

SdlCanvas::SdlCanvas(SDL_Window* window, SDL_Renderer* renderer, TTF_Font* font)
    : window_(window), renderer_(renderer), font_(font) {
    // SDL's software renderer copies into the window's own picture, which stays as it was left: only
    // what changed need go there again (a window of a new size is a change of everything). Other
    // renderers start each frame on a buffer of their own.
    SDL_RendererInfo info;
    keeps_window_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    resize();
}

SdlCanvas::~SdlCanvas() {
    if (screen_) SDL_DestroyTexture(screen_);
}

void SdlCanvas::resize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (screen_ && w == width_ && h == height_) return;
    SDL_Texture* fresh = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!fresh) return;  // keep drawing into the old picture; the game repaints at its size
    Pixels frame;
    try {
        frame = Pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    } catch (const std::bad_alloc&) {
        SDL_DestroyTexture(fresh);
        return;
    }
    const int keep_w = std::min(w, width_), keep_h = std::min(h, height_);
    for (int y = 0; y < keep_h; ++y)
        std::copy_n(frame_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keep_w,
                    frame.begin() + static_cast<std::ptrdiff_t>(y) * w);
    if (screen_) SDL_DestroyTexture(screen_);
    screen_ = fresh;
    frame_ = std::move(frame);
    width_ = w;
    height_ = h;
    changed_ = Area{0, 0, w, h};
}

void SdlCanvas::close() { closed_ = true; }

Rgb SdlCanvas::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint32_t v = frame_[static_cast<std::size_t>(y) * width_ + x];
    return Rgb{static_cast<int>(v >> 16 & 255), static_cast<int>(v >> 8 & 255), static_cast<int>(v & 255)};
}

Rgb SdlCanvas::shown_pixel(int x, int y) {
    if (!screen_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    SDL_Rect one{x, y, 1, 1};
    std::uint32_t v = 0;
    if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGB888, &v, 4) != 0) return {};
    return Rgb{static_cast<int>(v >> 16 & 255), static_cast<int>(v >> 8 & 255), static_cast<int>(v & 255)};
}

SdlCanvas::Area SdlCanvas::bounds() const {
    Area a{0, 0, width_, height_};
    if (clipped_)
        a = Area{std::max(a.x0, clip_.x0), std::max(a.y0, clip_.y0), std::min(a.x1, clip_.x1), std::min(a.y1, clip_.y1)};
    return a;
}

// The part of the pixels from (x0, y0) to (x1, y1) that may be drawn on; empty when none.
SdlCanvas::Area SdlCanvas::inside(long long x0, long long y0, long long x1, long long y1) const {
    const Area b = bounds();
    auto at = [](long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, std::max(lo, hi))); };
    return Area{at(x0, b.x0, b.x1), at(y0, b.y0, b.y1), at(x1, b.x0, b.x1), at(y1, b.y0, b.y1)};
}

void SdlCanvas::changed(const Area& a) {
    if (a.empty()) return;
    changed_ = changed_.empty() ? a
                                : Area{std::min(changed_.x0, a.x0), std::min(changed_.y0, a.y0),
                                       std::max(changed_.x1, a.x1), std::max(changed_.y1, a.y1)};
}

void SdlCanvas::fill(const Area& a, Rgb colour) {
    if (a.empty()) return;
    const std::uint32_t v = xrgb(colour);
    for (int y = a.y0; y < a.y1; ++y)
        fill_row(frame_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + a.x0, a.x1 - a.x0, v);
    changed(a);
}

void SdlCanvas::clear(Rgb colour) {
    if (!drawing()) return;
    const bool was = std::exchange(clipped_, false);  // a clear is not held by the clip
    fill(Area{0, 0, width_, height_}, colour);
    clipped_ = was;
}

void SdlCanvas::fill_rect(int x1, int y1, int x2, int y2, Rgb colour) {
    if (!drawing()) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    fill(inside(x1, y1, x2 + 1LL, y2 + 1LL), colour);
}

// Four one-pixel bars, both corners included, each cut to what may be drawn on.
void SdlCanvas::bars(int x1, int y1, int x2, int y2, Rgb colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    fill(inside(x1, y1, x2 + 1LL, y1 + 1LL), colour);
    fill(inside(x1, y2, x2 + 1LL, y2 + 1LL), colour);
    fill(inside(x1, y1, x1 + 1LL, y2 + 1LL), colour);
    fill(inside(x2, y1, x2 + 1LL, y2 + 1LL), colour);
}

void SdlCanvas::outline_rect(int x1, int y1, int x2, int y2, Rgb colour) {
    if (drawing()) bars(x1, y1, x2, y2, colour);
}

SdlCanvas::CachedText* SdlCanvas::rendered(std::string_view utf8) {
    if (auto it = texts_.find(utf8); it != texts_.end()) {
        it->second.used = ++text_draws_;
        return &it->second;
    }
    std::string text(utf8);  // SDL_ttf takes a terminated string
    SDL_Surface* s = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    CachedText t{{}, s->w, s->h, ++text_draws_};
    const SDL_PixelFormat* f = s->format;
    bool read = false;
    if (f->BytesPerPixel == 4 && f->Amask != 0 && s->w > 0 && s->h > 0 && SDL_LockSurface(s) == 0) {
        t.cover.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
            std::uint8_t* out = &t.cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w)];
            for (int x = 0; x < s->w; ++x) out[x] = static_cast<std::uint8_t>((row[x] & f->Amask) >> f->Ashift);
        }
        SDL_UnlockSurface(s);
        read = true;
    }
    SDL_FreeSurface(s);
    if (!read) return nullptr;
    const long long pixels = static_cast<long long>(t.w) * t.h;
    if (texts_.size() >= kMaxCachedTexts || text_pixels_ + pixels > kMaxCachedTextPixels) drop_oldest_texts();
    text_pixels_ += pixels;
    return &texts_.emplace(std::move(text), std::move(t)).first->second;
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
            text_pixels_ -= static_cast<long long>(it->second.w) * it->second.h;
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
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
    if (!drawing() || !font_ || utf8.empty()) return;
    const Area b = bounds();
    // A text that starts beyond the right or bottom edge of what may be drawn is not even rendered,
    // and of one that runs past the right edge only the start that shows is.
    if (b.empty() || x >= b.x1 || y >= b.y1) return;
    const long long room = static_cast<long long>(b.x1) - x;
    const std::size_t keep = visible_prefix(utf8, static_cast<int>(std::min<long long>(room, INT32_MAX / 2)));
    if (keep == 0) return;
    CachedText* t = rendered(std::string_view(utf8).substr(0, keep));
    if (!t) return;
    const Area a = inside(x, y, static_cast<long long>(x) + t->w, static_cast<long long>(y) + t->h);
    if (a.empty()) return;
    // Each pixel takes the colour by as much as the letters cover it, rounded to the nearest level.
    const std::uint32_t c = xrgb(colour);
    const int cr = static_cast<int>(c >> 16 & 255), cg = static_cast<int>(c >> 8 & 255), cb = static_cast<int>(c & 255);
    for (int row = a.y0; row < a.y1; ++row) {
        const std::uint8_t* cover =
            &t->cover[static_cast<std::size_t>(row - y) * static_cast<std::size_t>(t->w) + static_cast<std::size_t>(a.x0 - x)];
        std::uint32_t* out = frame_.begin() + static_cast<std::ptrdiff_t>(row) * width_ + a.x0;
        for (int i = 0; i < a.x1 - a.x0; ++i) {
            const int k = cover[i];
            if (k == 0) continue;
            if (k == 255) {
                out[i] = c;
                continue;
            }
            const std::uint32_t d = out[i];
            auto mix = [k](int ink, int under) { return static_cast<std::uint32_t>((ink * k + under * (255 - k) + 127) / 255); };
            out[i] = mix(cr, static_cast<int>(d >> 16 & 255)) << 16 | mix(cg, static_cast<int>(d >> 8 & 255)) << 8 |
                     mix(cb, static_cast<int>(d & 255));
        }
    }
    changed(a);
}

void SdlCanvas::prepare_text(const std::string& utf8, Rgb /*colour: a text's shape is the same in any*/) {
    if (drawing() && font_ && !utf8.empty()) rendered(utf8);
}

void SdlCanvas::clip(int x1, int y1, int x2, int y2) {
    if (!drawing()) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    auto at = [](long long v, int hi) { return static_cast<int>(std::clamp<long long>(v, 0, hi)); };
    clip_ = Area{at(x1, width_), at(y1, height_), at(x2 + 1LL, width_), at(y2 + 1LL, height_)};
    clipped_ = true;
}

void SdlCanvas::unclip() { clipped_ = false; }

void SdlCanvas::present() { presented_ = true; }

void SdlCanvas::show() {
    if (!presented_ || closed_ || !screen_) return;
    presented_ = false;
    SDL_Rect part{changed_.x0, changed_.y0, changed_.x1 - changed_.x0, changed_.y1 - changed_.y0};
    if (!changed_.empty()) {
        const std::uint32_t* first = frame_.begin() + static_cast<std::ptrdiff_t>(changed_.y0) * width_ + changed_.x0;
        if (SDL_UpdateTexture(screen_, &part, first, width_ * 4) != 0) return;  // kept for the next copy
    }
    if (!keeps_window_)
        SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
    else if (!changed_.empty())
        SDL_RenderCopy(renderer_, screen_, &part, &part);
    SDL_RenderPresent(renderer_);
    changed_ = Area{};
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
    return add_picture(Picture{width, height, Pixels(static_cast<std::size_t>(width) * height), {}});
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

// The header of the plain kind every unit picture is saved as (uncompressed, 24 or 32 bits a pixel,
// all its rows in the file); none for any other kind, which SDL then decodes.
std::optional<BmpHeader> plain_bmp(const std::string& bytes) {
    auto header = read_bmp_header(bytes);
    if (!header || bytes.size() < BmpHeader::kWindowsBytes) return std::nullopt;
    if (header->info_size < 40 || header->compression != 0 || (header->bits != 24 && header->bits != 32) ||
        header->planes != 1 || header->width <= 0 || header->height <= 0 || !header->rows_within(bytes.size()))
        return std::nullopt;
    return header;
}

// A plain picture's w x h block of its top left copied straight from the file's bytes into `to` at
// (dx, dy), clipped to both. False for any other kind.
bool paste_plain_bmp(const std::string& bytes, int w, int h, SdlCanvas::Pixels& to, int tw, int th, long long dx,
                     long long dy) {
    const auto header = plain_bmp(bytes);
    if (!header) return false;
    const std::uint32_t offset = header->offset, bits = header->bits;
    const long long pw = header->width, ph = header->height, stride = header->stride();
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
        Picture p{s->w, s->h, Pixels(static_cast<std::size_t>(s->w) * s->h), {}};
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
    if (w <= 0 || h <= 0) return true;
    // Whatever is pasted over a file still pending comes after it.
    decode_pending(*t, dx, dy, static_cast<long long>(dx) + w, static_cast<long long>(dy) + h);
    if (plain_bmp(bytes)) {
        t->pending.push_back(Pending{path, dx, dy, w, h});
        return true;
    }
    SDL_Surface* s = decode_bmp(bytes);
    if (!s) return false;
    copy_surface(s, w, h, t->px, t->w, t->h, dx, dy);
    SDL_FreeSurface(s);
    return true;
}

// Read again as it is now: a file gone or spoilt since it was pasted leaves its block as it was.
void SdlCanvas::decode(Picture& p, const Pending& file) {
    const std::string bytes = bmp_bytes(file.path);
    if (bytes.empty() || paste_plain_bmp(bytes, file.w, file.h, p.px, p.w, p.h, file.dx, file.dy)) return;
    if (SDL_Surface* s = decode_bmp(bytes)) {
        copy_surface(s, file.w, file.h, p.px, p.w, p.h, file.dx, file.dy);
        SDL_FreeSurface(s);
    }
}

void SdlCanvas::decode_pending(Picture& p, long long x0, long long y0, long long x1, long long y1) {
    if (p.pending.empty() || x1 <= x0 || y1 <= y0) return;
    auto reaches = [&](const Pending& f) {
        return f.dx < x1 && static_cast<long long>(f.dx) + f.w > x0 && f.dy < y1 && static_cast<long long>(f.dy) + f.h > y0;
    };
    // Taken out of the list before they are decoded; apart from one another, their order is no matter.
    std::vector<Pending> due;
    for (auto it = p.pending.begin(); it != p.pending.end();) {
        if (reaches(*it)) {
            due.push_back(std::move(*it));
            it = p.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& f : due) decode(p, f);
}

bool SdlCanvas::prepare_pictures(int picture, int count) {
    Picture* p = find(picture);
    if (!p) return false;
    for (; count > 0 && !p->pending.empty(); --count) {
        const Pending f = std::move(p->pending.back());
        p->pending.pop_back();
        decode(*p, f);
    }
    return !p->pending.empty();
}

bool SdlCanvas::set_picture_width(int picture, int width) {
    Picture* p = find(picture);
    if (!p || !picture_size_ok(width, p->h)) return false;
    // Files still pending keep their places; they are cut to the new width when decoded.
    std::erase_if(p->pending, [width](const Pending& f) { return f.dx >= width; });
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
    decode_pending(*f, src.sx + dst.shift_x, src.sy + dst.shift_y, static_cast<long long>(src.sx) + dst.shift_x + dst.w,
                   static_cast<long long>(src.sy) + dst.shift_y + dst.h);
    decode_pending(*t, dst.sx, dst.sy, static_cast<long long>(dst.sx) + dst.w, static_cast<long long>(dst.sy) + dst.h);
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

bool SdlCanvas::draw_block(int from, int sx, int sy, int w, int h, int dx, int dy) {
    Picture* f = find(from);
    if (!f) return false;
    if (!drawing() || w <= 0 || h <= 0) return true;
    const Clip src = clip_to(f->w, f->h, sx, sy, w, h);
    if (src.w <= 0 || src.h <= 0) return true;
    const long long tx = dx + src.shift_x, ty = dy + src.shift_y;
    const Area a = inside(tx, ty, tx + src.w, ty + src.h);
    if (a.empty()) return true;
    decode_pending(*f, src.sx + (a.x0 - tx), src.sy + (a.y0 - ty), src.sx + (a.x1 - tx), src.sy + (a.y1 - ty));
    for (int y = a.y0; y < a.y1; ++y)
        std::copy_n(f->px.begin() + static_cast<std::ptrdiff_t>(src.sy + (y - ty)) * f->w + src.sx + (a.x0 - tx),
                    a.x1 - a.x0, frame_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + a.x0);
    changed(a);
    return true;
}

}  // namespace gm
