// A recording stand-in for every platform service, for tests: scripted keys and random draws, real
// files in a temporary program folder, and a transcript of what was spoken, shown, played and drawn.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/files.h"

namespace gm {

// Everything the fakes did, in order: "say: ...", "title: ...", "wav: ...", "mp3 open 1: ...", ...
using Transcript = std::vector<std::string>;

class FakeWindow : public Window {
public:
    explicit FakeWindow(Transcript& t) : log_(t) {}
    std::string title() override { return title_; }
    bool set_title(const std::string& utf8) override;
    std::string title_;
    std::vector<std::string> titles;  // every title set, in order
    bool fail = false;

private:
    Transcript& log_;
};

// A software canvas: rectangles and picture blocks are rasterised into pixels; texts are recorded
// with their place and colour (no font is drawn).
class FakeCanvas : public Canvas {
public:
    struct Text {
        int x, y;
        std::string text;
        Rgb colour;
    };
    struct Picture {
        int w = 0, h = 0;
        std::vector<Rgb> px;
    };
    FakeCanvas(int w, int h) { resize(w, h); }
    void resize(int w, int h);
    int client_width() override { return w_; }
    int client_height() override { return h_; }
    void clear(Rgb colour) override;
    void fill_rect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void outline_rect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void text(int x, int y, const std::string& utf8, Rgb colour) override;  // kept when it starts in the clip
    void clip(int x1, int y1, int x2, int y2) override;
    void unclip() override { clipped_ = false; }
    void present() override { ++presents; }
    int create_picture(int width, int height) override;
    int load_bmp(const std::string& path) override;  // 24-bit uncompressed BMP files
    bool paste_bmp(const std::string& path, int to, int dx, int dy, int w, int h) override;
    bool set_picture_width(int picture, int width) override;
    bool copy_block(int from, int sx, int sy, int w, int h, int to, int dx, int dy) override;
    bool draw_block(int from, int sx, int sy, int w, int h, int dx, int dy) override;
    void free_picture(int picture) override { pictures.erase(picture); }

    Rgb pixel(int x, int y) const;
    std::vector<Text> texts;  // since the last clear
    int presents = 0;
    int draw_calls = 0;  // rectangles, texts and blocks drawn into the window
    std::map<int, Picture> pictures;

private:
    void put(int x, int y, Rgb c);
    bool inclip(int x, int y) const;
    int w_ = 0, h_ = 0;
    bool clipped_ = false;
    int cx1_ = 0, cy1_ = 0, cx2_ = 0, cy2_ = 0;
    std::vector<Rgb> px_;
    int next_picture_ = 1;
};

class FakeEvents : public Events {
public:
    explicit FakeEvents(Transcript& t) : log_(t) {}
    bool poll(Event& out) override;
    bool wait(Event& out, int timeout_ms) override;
    void start_timer(int id, int milliseconds) override;
    void inject_key(int keycode, bool down) override;
    void quit() override;
    bool quit_waiting() override;  // a quit event among the pending ones

    // Keys the player will press: each is delivered only when the game waits for input, as a person
    // presses the next key after hearing the last answer. Without a text, a letter, digit, space,
    // minus or full stop types what it types on a US keyboard, as the window system would say.
    void press(int keycode, int shift = 0, std::string text = "");
    // The same key held: one press and then `repeats` repeats of it.
    void hold(int keycode, int shift, int repeats);
    void script(const Event& e) { scripted.push_back(e); }
    // An event already waiting in the queue (typed ahead, a paint, a channel end).
    void pending_event(const Event& e) { pending.push_back(e); }

    std::deque<Event> scripted, pending;
    struct Injected {
        int keycode;
        bool down;
    };
    std::vector<Injected> injected;
    long long now_ms = 0;  // simulated time, advanced by timers
    bool quit_called = false;
    bool exhausted = false;  // a wait found nothing more to deliver

private:
    Transcript& log_;
};

class FakeClock : public Clock {
public:
    std::string date_mdy() override { return date; }
    std::string time_hms() override { return time; }
    double seconds_since_midnight() override { return seconds; }
    long long microseconds() override { return ++ticks; }  // every reading a microsecond later
    std::string date = "12-20-2026", time = "23:05:09";
    double seconds = 83109;
    long long ticks = 0;
};

// Scripted draws first; after them a fixed pseudo-random sequence, so long runs stay repeatable.
class FakeRandom : public Random {
public:
    void seed(double value) override { seeded = value; }
    double next() override;
    std::deque<double> values;
    double seeded = -1;
    unsigned long long state = 0x9E3779B97F4A7C15ull;
    int draws = 0;
};

class FakeVoice : public Voice {
public:
    explicit FakeVoice(Transcript& t) : log_(t) {}
    bool set_rate(int rate) override;
    bool set_volume(int volume) override;
    bool speak(const std::string& utf8, bool purge) override;
    bool stop() override;  // "voice stop" in the transcript
    State state(std::string& reason) override;
    std::vector<Choice> voices() override { return installed; }
    bool set_voice(const std::string& name) override;
    std::vector<std::string> modules() override { return module_list; }
    bool set_module(const std::string& name) override;
    bool has_pitch() override { return pitch_works; }
    bool offers_choices() override { return !installed.empty(); }
    bool set_pitch(int p) override;
    int rate = 0, volume = 0;
    // The player's choice: what the game asked for last ("" the default); pitch -1 until asked.
    std::vector<Choice> installed;
    std::vector<std::string> module_list;
    bool pitch_works = false;
    std::string chosen, module;
    int pitch = -1;
    std::vector<std::string> choices_made;  // "voice NAME", "module NAME", "pitch N", in turn
    std::vector<std::string> spoken;
    bool fail_speak = false;
    // What it answers when asked for its state, in turn; then ready, or failed when a failure is given.
    std::deque<State> states;
    std::string failure;

private:
    Transcript& log_;
};

class FakeScreenReader : public ScreenReader {
public:
    explicit FakeScreenReader(Transcript& t) : log_(t) {}
    bool say_string(const std::string& utf8, bool flush) override;
    std::vector<std::string> said;
    bool refuse = false;  // takes no text, as a reader that answers false

private:
    Transcript& log_;
};

class FakeMedia : public MediaChannels {
public:
    FakeMedia(Transcript& t, Files& f) : log_(t), files_(f) {}
    bool open(int channel, const std::string& path) override;
    bool play(int channel) override;
    bool stop(int channel) override;
    std::optional<double> position(int channel) override;
    std::optional<double> duration(int channel) override;
    bool set_volume(int channel, int percent) override;
    void forget_decoded(const std::string& folder) override { forgotten.push_back(folder); }
    void decode_ahead(const std::string& path) override { decoded_ahead.push_back(path); }
    void finish(int channel);  // the channel plays to its end

    struct Channel {
        bool opened = false;
        std::string path;
        bool playing = false;
        double pos = 0, dur = 1;
    };
    std::map<int, Channel> channels;
    std::vector<std::string> played;  // paths, each time a channel starts
    std::map<int, int> volumes;       // channel -> percent, for the channels given one
    // The folders whose decoded sounds were dropped, and the files decoded ahead, in turn.
    std::vector<std::string> forgotten, decoded_ahead;

private:
    Transcript& log_;
    Files& files_;
};

class FakeSounds : public SoundBuffers {
public:
    FakeSounds(Transcript& t, Files& f) : log_(t), files_(f) {}
    std::vector<std::string> devices() override { return device_names; }
    bool open_device(int number, std::string& error) override;
    bool load(int slot, const std::string& path) override;
    bool play(int slot, bool loop) override;
    int status(int slot) override;
    bool set_volume(int percent) override;
    void finish_all();  // every slot stops playing

    std::vector<std::string> device_names = {"Fake output"};
    bool device_opened = false;
    struct Slot {
        bool loaded = false;
        std::string path;
        int status = kStopped;
    };
    std::map<int, Slot> slots;
    std::vector<std::string> played;  // paths, each time a slot starts
    int volume = 100;

private:
    Transcript& log_;
    Files& files_;
};

class FakePlatform : public Platform {
public:
    // The program folder must exist; tests usually make a fresh temporary one (see TempFolder).
    explicit FakePlatform(const std::string& program_folder, int width = kClientWidth, int height = kClientHeight);
    // Content and the player's files apart, as in an installed game; every folder must exist.
    explicit FakePlatform(const FileRoots& roots, int width = kClientWidth, int height = kClientHeight);
    Window& window() override { return win; }
    Canvas& canvas() override { return canv; }
    Events& events() override { return ev; }
    Files& files() override { return fs; }
    Clock& clock() override { return clk; }
    Random& random() override { return rnd; }
    MediaChannels& media() override { return mp3; }
    SoundBuffers& sounds() override { return wav; }
    std::unique_ptr<Voice> create_voice(std::string& error) override;
    std::unique_ptr<ScreenReader> create_screen_reader() override;
    bool sends_read_title_chord() override { return read_title_chord; }
    bool screen_reader_running() override { return reader_running; }

    // Lines of the transcript that start with the prefix, without it ("say: " gives the spoken texts).
    std::vector<std::string> lines(const std::string& prefix) const;

    Transcript transcript;
    FakeWindow win{transcript};
    FakeCanvas canv;
    FakeEvents ev{transcript};
    PosixFiles fs;
    FakeClock clk;
    FakeRandom rnd;
    FakeMedia mp3{transcript, fs};
    FakeSounds wav{transcript, fs};
    bool voice_installed = true;
    std::deque<Voice::State> voice_states;  // handed to each voice made
    // Handed to each voice made: the voices and modules it offers, and whether it has a pitch.
    std::vector<Voice::Choice> voice_list;
    std::vector<std::string> voice_modules;
    bool voice_pitch = false;
    std::string voice_failure;              // likewise
    bool screen_reader_installed = false;
    bool read_title_chord = true;  // false: a system whose injected keys reach no screen reader
    bool reader_running = true;  // what the system says of a running screen reader
    FakeVoice* voice = nullptr;  // the voice handed out, while the game holds it
    FakeScreenReader* reader = nullptr;
};

// What a key types on a US keyboard (letters, digits, space, minus, full stop), empty for the rest.
std::string typed_text(int keycode, int shift);
// A key-down event as the window system gives it, with the text the key types.
Event key_event(int keycode, int shift = 0, std::string text = "", bool repeat = false);

// A fresh, empty folder under the system's temporary folder, removed again on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    // Writes a file below the folder (parents made as needed); lines joined with CR LF.
    void write(const std::string& relative, const std::string& content) const;
    std::string read(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace gm
