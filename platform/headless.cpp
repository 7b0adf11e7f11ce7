// A platform with the system's real files and nothing else: for tools that read content without a window.
#include "platform/headless.h"

#include <cstdint>
#include <cstdlib>
#include <map>

#include "platform/bmp.h"
#include "platform/posix/disk.h"
#include "platform/posix/files.h"
#include "platform/silent.h"

namespace gm {

namespace {

class NoWindow : public Window {
public:
    std::string title() override { return title_; }
    bool set_title(const std::string& utf8) override {
        title_ = utf8;
        return true;
    }

private:
    std::string title_;
};

// A picture of the most pixels a canvas takes, at 32 bits a pixel, with room for its headers.
constexpr std::size_t kMaxBmpBytes = std::size_t{4096} * 4096 * 4 + (1 << 16);

// Keeps only the sizes of pictures, which is all a content tool needs to know of them.
class SizesCanvas : public Canvas {
public:
    int client_width() override { return 0; }
    int client_height() override { return 0; }
    void clear(Rgb) override {}
    void fill_rect(int, int, int, int, Rgb) override {}
    void outline_rect(int, int, int, int, Rgb) override {}
    void text(int, int, const std::string&, Rgb) override {}
    void clip(int, int, int, int) override {}
    void unclip() override {}
    void present() override {}
    int create_picture(int width, int height) override {
        if (width < 0 || height < 0) return -1;
        sizes_[next_] = {width, height};
        return next_++;
    }
    // An uncompressed 24-bit BMP whose pixels are all in the file, as the game's pictures are made.
    int load_bmp(const std::string& path) override {
        // A regular file only, as the game reads it.
        std::string d;
        if (read_stored(path, kMaxBmpBytes, d) != FileRead::read) return -1;
        const auto h = read_24bit_bmp_header(d);
        if (!h) return -1;
        return create_picture(static_cast<int>(h->width), static_cast<int>(h->height));
    }
    bool paste_bmp(const std::string& path, int to, int, int, int, int) override {
        if (!sizes_.count(to)) return false;
        int loaded = load_bmp(path);
        sizes_.erase(loaded);
        return loaded >= 0;
    }
    bool set_picture_width(int picture, int width) override {
        auto it = sizes_.find(picture);
        if (it == sizes_.end() || width < 0) return false;
        it->second.first = width;
        return true;
    }
    bool copy_block(int from, int, int, int, int, int to, int, int) override {
        return sizes_.count(from) && sizes_.count(to);
    }
    bool draw_block(int from, int, int, int, int, int, int) override { return sizes_.count(from) > 0; }
    void free_picture(int picture) override { sizes_.erase(picture); }

private:
    std::map<int, std::pair<int, int>> sizes_;
    int next_ = 0;
};

class NoEvents : public Events {
public:
    bool poll(Event&) override { return false; }
    bool wait(Event&, int) override { return false; }
    void start_timer(int, int) override {}
    void inject_key(int, bool) override {}
    void quit() override {}
};

class NoClock : public Clock {
public:
    std::string date_mdy() override { return "01-01-2000"; }
    std::string time_hms() override { return "00:00:00"; }
    double seconds_since_midnight() override { return 0; }
    long long microseconds() override { return 0; }
};

class NoRandom : public Random {
public:
    void seed(double) override {}
    double next() override { return 0; }
};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(const FileRoots& roots) : files_(roots) {}
    Window& window() override { return window_; }
    Canvas& canvas() override { return canvas_; }
    Events& events() override { return events_; }
    Files& files() override { return files_; }
    Clock& clock() override { return clock_; }
    Random& random() override { return random_; }
    MediaChannels& media() override { return media_; }
    SoundBuffers& sounds() override { return sounds_; }
    std::unique_ptr<Voice> create_voice(std::string& error) override {
        error = "No system voice is available.";
        return nullptr;
    }
    std::unique_ptr<ScreenReader> create_screen_reader() override { return nullptr; }

private:
    NoWindow window_;
    SizesCanvas canvas_;
    NoEvents events_;
    PosixFiles files_;
    NoClock clock_;
    NoRandom random_;
    SilentMedia media_;
    SilentSounds sounds_;
};

}  // namespace

std::unique_ptr<Platform> make_headless_platform(const FileRoots& roots) {
    return std::make_unique<HeadlessPlatform>(roots);
}

}  // namespace gm
