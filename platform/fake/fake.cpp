// The recording stand-ins for tests.
#include "platform/fake/fake.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/bmp.h"
#include "platform/posix/disk.h"

namespace gm {

bool FakeWindow::set_title(const std::string& utf8) {
    if (fail) return false;
    title_ = utf8;
    titles.push_back(utf8);
    log_.push_back("title: " + utf8);
    return true;
}

// ---- canvas

void FakeCanvas::resize(int w, int h) {
    w_ = w;
    h_ = h;
    px_.assign(static_cast<size_t>(w) * h, Rgb{});
}

bool FakeCanvas::inclip(int x, int y) const { return !clipped_ || (x >= cx1_ && x <= cx2_ && y >= cy1_ && y <= cy2_); }

void FakeCanvas::clip(int x1, int y1, int x2, int y2) {
    clipped_ = true;
    cx1_ = std::min(x1, x2), cx2_ = std::max(x1, x2), cy1_ = std::min(y1, y2), cy2_ = std::max(y1, y2);
}

void FakeCanvas::put(int x, int y, Rgb c) {
    if (inclip(x, y) && x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
}

Rgb FakeCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    return px_[static_cast<size_t>(y) * w_ + x];
}

void FakeCanvas::clear(Rgb colour) {
    std::fill(px_.begin(), px_.end(), colour);  // the whole window, clip or not
    texts.clear();
}

void FakeCanvas::fill_rect(int x1, int y1, int x2, int y2, Rgb colour) {
    ++draw_calls;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (int y = std::max(y1, 0); y <= std::min(y2, h_ - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, w_ - 1); ++x) put(x, y, colour);
}

void FakeCanvas::outline_rect(int x1, int y1, int x2, int y2, Rgb colour) {
    ++draw_calls;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (int x = x1; x <= x2; ++x) put(x, y1, colour), put(x, y2, colour);
    for (int y = y1; y <= y2; ++y) put(x1, y, colour), put(x2, y, colour);
}

void FakeCanvas::text(int x, int y, const std::string& utf8, Rgb colour) {
    ++draw_calls;
    if (inclip(x, y)) texts.push_back({x, y, utf8, colour});
}

bool FakeCanvas::paste_bmp(const std::string& path, int to, int dx, int dy, int w, int h) {
    if (!pictures.count(to)) return false;
    int loaded = load_bmp(path);
    if (loaded < 0) return false;
    copy_block(loaded, 0, 0, w, h, to, dx, dy);
    free_picture(loaded);
    return true;
}

int FakeCanvas::create_picture(int width, int height) {
    if (width < 0 || height < 0) return -1;
    int id = next_picture_++;
    pictures[id] = {width, height, std::vector<Rgb>(static_cast<size_t>(width) * height)};
    return id;
}

int FakeCanvas::load_bmp(const std::string& path) {
    std::ifstream in(real_path(path), std::ios::binary);
    if (!in) return -1;
    std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto header = read_24bit_bmp_header(d);
    if (!header) return -1;
    const size_t off = header->offset, row = static_cast<size_t>(header->stride());
    const int w = static_cast<int>(header->width), h = static_cast<int>(header->height);
    const bool bottom_up = !header->top_down;
    int id = create_picture(w, h);
    auto& p = pictures[id];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t o = off + row * (bottom_up ? h - 1 - y : y) + static_cast<size_t>(x) * 3;
            p.px[static_cast<size_t>(y) * w + x] = {static_cast<unsigned char>(d[o + 2]),
                                                    static_cast<unsigned char>(d[o + 1]),
                                                    static_cast<unsigned char>(d[o])};
        }
    return id;
}

bool FakeCanvas::set_picture_width(int picture, int width) {
    auto it = pictures.find(picture);
    if (it == pictures.end() || width < 0) return false;
    Picture n{width, it->second.h, std::vector<Rgb>(static_cast<size_t>(width) * it->second.h)};
    for (int y = 0; y < n.h; ++y)
        for (int x = 0; x < std::min(width, it->second.w); ++x)
            n.px[static_cast<size_t>(y) * width + x] = it->second.px[static_cast<size_t>(y) * it->second.w + x];
    it->second = std::move(n);
    return true;
}

bool FakeCanvas::copy_block(int from, int sx, int sy, int w, int h, int to, int dx, int dy) {
    auto f = pictures.find(from), t = pictures.find(to);
    if (f == pictures.end() || t == pictures.end()) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int fx = sx + x, fy = sy + y, tx = dx + x, ty = dy + y;
            if (fx < 0 || fy < 0 || fx >= f->second.w || fy >= f->second.h) continue;
            if (tx < 0 || ty < 0 || tx >= t->second.w || ty >= t->second.h) continue;
            t->second.px[static_cast<size_t>(ty) * t->second.w + tx] =
                f->second.px[static_cast<size_t>(fy) * f->second.w + fx];
        }
    return true;
}

bool FakeCanvas::draw_block(int from, int sx, int sy, int w, int h, int dx, int dy) {
    auto f = pictures.find(from);
    if (f == pictures.end()) return false;
    ++draw_calls;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int fx = sx + x, fy = sy + y;
            if (fx < 0 || fy < 0 || fx >= f->second.w || fy >= f->second.h) continue;
            put(dx + x, dy + y, f->second.px[static_cast<size_t>(fy) * f->second.w + fx]);
        }
    return true;
}

// ---- events

std::string typed_text(int keycode, int shift) {
    if ((shift & (mod::ctrl | mod::alt)) != 0) return "";
    const bool shifted = (shift & mod::shift) != 0;
    if (keycode >= 'A' && keycode <= 'Z') return std::string(1, static_cast<char>(shifted ? keycode : keycode + 32));
    if (keycode >= '0' && keycode <= '9') return shifted ? "" : std::string(1, static_cast<char>(keycode));
    if (keycode == vk::space) return " ";
    if (keycode == vk::minus) return shifted ? "_" : "-";
    if (keycode == vk::plus) return shifted ? "+" : "=";
    if (keycode == 190) return shifted ? ">" : ".";
    return "";
}

Event key_event(int keycode, int shift, std::string text, bool repeat) {
    Event e;
    e.kind = EventKind::key;
    e.keycode = keycode;
    e.shift = shift;
    e.text = text.empty() ? typed_text(keycode, shift) : std::move(text);
    e.repeat = repeat;
    return e;
}

void FakeEvents::press(int keycode, int shift, std::string text) {
    scripted.push_back(key_event(keycode, shift, std::move(text)));
}

void FakeEvents::hold(int keycode, int shift, int repeats) {
    press(keycode, shift);
    for (int i = 0; i < repeats; ++i) scripted.push_back(key_event(keycode, shift, "", true));
}

bool FakeEvents::poll(Event& out) {
    if (pending.empty()) return false;
    out = pending.front();
    pending.pop_front();
    return true;
}

bool FakeEvents::quit_waiting() {
    return std::any_of(pending.begin(), pending.end(), [](const Event& e) { return e.kind == EventKind::quit; });
}

bool FakeEvents::wait(Event& out, int) {
    if (poll(out)) return true;
    if (quit_called || scripted.empty()) {
        exhausted = true;
        return false;
    }
    out = scripted.front();
    scripted.pop_front();
    return true;
}

void FakeEvents::start_timer(int id, int milliseconds) {
    now_ms += std::max(milliseconds, 0);
    Event e;
    e.kind = EventKind::timer;
    e.timer = id;
    pending.push_back(e);
}

void FakeEvents::inject_key(int keycode, bool down) {
    injected.push_back({keycode, down});
    log_.push_back(std::string("inject: ") + (down ? "down " : "up ") + std::to_string(keycode));
    if (down) {
        Event e;
        e.kind = EventKind::key;
        e.keycode = keycode;
        pending.push_back(e);
    }
}

void FakeEvents::quit() {
    quit_called = true;
    log_.push_back("quit");
}

// ---- random

double FakeRandom::next() {
    ++draws;
    if (!values.empty()) {
        double v = values.front();
        values.pop_front();
        return v;
    }
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
}

// ---- speech

bool FakeVoice::set_rate(int r) {
    if (r < -10 || r > 10) return false;
    rate = r;
    return true;
}

bool FakeVoice::set_volume(int v) {
    if (v < 0 || v > 100) return false;
    volume = v;
    return true;
}

bool FakeVoice::speak(const std::string& utf8, bool purge) {
    if (fail_speak) return false;
    spoken.push_back(utf8);
    log_.push_back(std::string(purge ? "say: " : "say queued: ") + utf8);
    return true;
}

bool FakeVoice::stop() {
    log_.push_back("voice stop");
    return true;
}

// A voice the engine does not have is not chosen, as an engine would refuse it.
bool FakeVoice::set_voice(const std::string& name) {
    choices_made.push_back("voice " + name);
    if (!name.empty() &&
        std::none_of(installed.begin(), installed.end(), [&](const Choice& c) { return c.name == name; }))
        return false;
    chosen = name;
    return true;
}

bool FakeVoice::set_module(const std::string& name) {
    choices_made.push_back("module " + name);
    if (!name.empty() && std::find(module_list.begin(), module_list.end(), name) == module_list.end()) return false;
    module = name;
    return true;
}

bool FakeVoice::set_pitch(int p) {
    choices_made.push_back("pitch " + std::to_string(p));
    if (!pitch_works || p < 0 || p > 100) return false;
    pitch = p;
    return true;
}

Voice::State FakeVoice::state(std::string& reason) {
    reason.clear();
    State now = State::ready;
    if (!states.empty()) {
        now = states.front();
        states.pop_front();
    } else if (!failure.empty()) {
        now = State::failed;
    }
    if (now == State::failed) reason = failure;
    return now;
}

bool FakeScreenReader::say_string(const std::string& utf8, bool) {
    if (refuse) return false;
    said.push_back(utf8);
    log_.push_back("reader: " + utf8);
    return true;
}

// ---- MP3 channels

bool FakeMedia::open(int channel, const std::string& path) {
    if (channel < 0 || channel > 100) return false;
    log_.push_back("mp3 open " + std::to_string(channel) + ": " + path);
    auto& c = channels[channel];
    if (!files_.exists(path)) {
        // The old sound keeps sounding, but the channel no longer controls it.
        c.opened = false;
        c.path.clear();
        return false;
    }
    c = Channel{true, path, false, 0, 1};
    return true;
}

bool FakeMedia::set_volume(int channel, int percent) {
    volumes[channel] = percent;
    return true;
}

bool FakeMedia::play(int channel) {
    auto it = channels.find(channel);
    if (it == channels.end() || !it->second.opened) return false;
    Channel& c = it->second;
    // As the mixer does: a channel running already, or at the end of its file, is granted the play and
    // nothing sounds anew. A play after a load that failed or was refused does not bring back the
    // channel's older sound.
    if (c.playing || c.pos >= c.dur) return true;
    c.playing = true;
    played.push_back(c.path);
    log_.push_back("mp3 play " + std::to_string(channel) + ": " + c.path);
    return true;
}

bool FakeMedia::stop(int channel) {
    auto it = channels.find(channel);
    if (it == channels.end() || !it->second.opened) return false;
    it->second.playing = false;
    it->second.pos = 0;
    log_.push_back("mp3 stop " + std::to_string(channel));
    return true;
}

std::optional<double> FakeMedia::position(int channel) {
    auto it = channels.find(channel);
    if (it == channels.end() || !it->second.opened) return std::nullopt;
    return it->second.pos;
}

std::optional<double> FakeMedia::duration(int channel) {
    auto it = channels.find(channel);
    if (it == channels.end() || !it->second.opened) return std::nullopt;
    return it->second.dur;
}

void FakeMedia::finish(int channel) {
    auto& c = channels[channel];
    c.pos = c.dur;
    c.playing = false;
}

// ---- WAV slots

bool FakeSounds::open_device(int number, std::string& error) {
    if (number < 1 || number > static_cast<int>(device_names.size())) {
        error = "No sound output device could be opened.";
        return false;
    }
    device_opened = true;
    return true;
}

bool FakeSounds::load(int slot, const std::string& path) {
    if (!device_opened || slot < 0 || slot > 100 || !files_.exists(path)) return false;
    slots[slot] = Slot{true, path, 0};
    return true;
}

bool FakeSounds::set_volume(int percent) {
    volume = percent;
    return true;
}

bool FakeSounds::play(int slot, bool loop) {
    auto it = slots.find(slot);
    if (!device_opened || it == slots.end() || !it->second.loaded) return false;
    it->second.status = loop ? kLooping : kPlaying;
    played.push_back(it->second.path);
    log_.push_back("wav: " + it->second.path);
    return true;
}

int FakeSounds::status(int slot) {
    auto it = slots.find(slot);
    if (it == slots.end() || !it->second.loaded) return kNoStatus;
    return it->second.status;
}

void FakeSounds::finish_all() {
    for (auto& [n, s] : slots) s.status = kStopped;
}

// ---- the whole

namespace {
class VoiceHandle : public Voice {
public:
    VoiceHandle(std::unique_ptr<FakeVoice> v, FakeVoice*& seen) : v_(std::move(v)), seen_(seen) { seen_ = v_.get(); }
    ~VoiceHandle() override { seen_ = nullptr; }
    bool set_rate(int rate) override { return v_->set_rate(rate); }
    bool set_volume(int volume) override { return v_->set_volume(volume); }
    bool speak(const std::string& utf8, bool purge) override { return v_->speak(utf8, purge); }
    bool stop() override { return v_->stop(); }
    State state(std::string& reason) override { return v_->state(reason); }
    std::vector<Choice> voices() override { return v_->voices(); }
    bool set_voice(const std::string& name) override { return v_->set_voice(name); }
    std::vector<std::string> modules() override { return v_->modules(); }
    bool set_module(const std::string& name) override { return v_->set_module(name); }
    bool has_pitch() override { return v_->has_pitch(); }
    bool offers_choices() override { return v_->offers_choices(); }
    bool set_pitch(int p) override { return v_->set_pitch(p); }

private:
    std::unique_ptr<FakeVoice> v_;
    FakeVoice*& seen_;
};
class ReaderHandle : public ScreenReader {
public:
    ReaderHandle(std::unique_ptr<FakeScreenReader> r, FakeScreenReader*& seen) : r_(std::move(r)), seen_(seen) {
        seen_ = r_.get();
    }
    ~ReaderHandle() override { seen_ = nullptr; }
    bool say_string(const std::string& utf8, bool flush) override { return r_->say_string(utf8, flush); }

private:
    std::unique_ptr<FakeScreenReader> r_;
    FakeScreenReader*& seen_;
};
}  // namespace

FakePlatform::FakePlatform(const std::string& program_folder, int width, int height)
    : canv(width, height), fs(program_folder) {}

FakePlatform::FakePlatform(const FileRoots& roots, int width, int height) : canv(width, height), fs(roots) {}

std::unique_ptr<Voice> FakePlatform::create_voice(std::string& error) {
    if (!voice_installed) {
        error = "The speech service could not be reached.";
        return nullptr;
    }
    auto v = std::make_unique<FakeVoice>(transcript);
    v->states = voice_states;
    v->failure = voice_failure;
    v->installed = voice_list;
    v->module_list = voice_modules;
    v->pitch_works = voice_pitch;
    return std::make_unique<VoiceHandle>(std::move(v), voice);
}

std::unique_ptr<ScreenReader> FakePlatform::create_screen_reader() {
    if (!screen_reader_installed) return nullptr;
    return std::make_unique<ReaderHandle>(std::make_unique<FakeScreenReader>(transcript), reader);
}

std::vector<std::string> FakePlatform::lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : transcript)
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l.substr(prefix.size()));
    return out;
}

// ---- temporary folders

TempFolder::TempFolder() {
    // A name nobody else holds: made with create_directory, which fails on one that exists.
    static std::random_device entropy;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "grindlemoor-test-%08x%08x", entropy(), entropy());
        std::error_code ec;
        if (std::filesystem::create_directory(base / name, ec)) {
            path_ = utf8_path(base / name);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempFolder::write(const std::string& relative, const std::string& content) const {
    std::filesystem::path p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

std::string TempFolder::read(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace gm
