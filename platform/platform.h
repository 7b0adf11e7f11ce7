// The services the game asks of the machine, as small abstract classes with no library types in them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gm {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Windows virtual-key codes: the game's key tables are written in them on every platform.
namespace vk {
inline constexpr int back = 8, tab = 9, enter = 13, shift = 16, control = 17, alt = 18, escape = 27, space = 32;
inline constexpr int end = 35, home = 36, left = 37, up = 38, right = 39, down = 40, del = 46;
inline constexpr int f1 = 112, f2 = 113, f3 = 114, f4 = 115, f5 = 116, f6 = 117, f7 = 118, f8 = 119, f9 = 120,
                     f10 = 121, f11 = 122, f12 = 123;
inline constexpr int numpad_plus = 107, numpad_minus = 109, plus = 187, minus = 189;
// The other keys a platform passes on. The keypad's digits are numpad0 + the digit.
inline constexpr int clear = 12, pause = 19, capslock = 20, pageup = 33, pagedown = 34, printscreen = 44, insert = 45,
                     lwin = 91, rwin = 92, apps = 93;
inline constexpr int numpad0 = 96, numpad_multiply = 106, numpad_decimal = 110, numpad_divide = 111, numlock = 144,
                     scrolllock = 145;
// The main keyboard's punctuation keys, by the symbol they carry unshifted on a US layout ("=" is plus).
inline constexpr int semicolon = 186, comma = 188, period = 190, slash = 191, backquote = 192, lbracket = 219,
                     backslash = 220, rbracket = 221, quote = 222;
}  // namespace vk
// Modifier mask carried with each key-down.
namespace mod {
inline constexpr int shift = 1, ctrl = 2, alt = 4;
}

enum class EventKind {
    key,            // a key-down: keycode (virtual key), shift (modifier mask), text (typed character, may be empty)
    paint,          // the window needs repainting (expose, resize)
    timer,          // a one-shot timer started with Events::start_timer fired: timer holds its id
    channel_ended,  // an MP3 channel played to its end: channel holds its number
    quit,           // the window was closed
    speech,         // a speech output changed its state (failed, or came back): it is worth asking again
};

struct Event {
    EventKind kind = EventKind::paint;
    int keycode = 0;
    int shift = 0;
    int timer = 0;
    int channel = 0;
    std::string text;          // UTF-8 character the key types (empty for function keys, arrows, Enter...)
    bool repeat = false;       // a key-down the keyboard repeats while the key is held
    long long arrived_us = 0;  // Clock::microseconds when the platform took the event from the system
};

class Window {
public:
    virtual ~Window() = default;
    virtual std::string title() = 0;
    virtual bool set_title(const std::string& utf8) = 0;
};

// The window's client area when it opens, in pixels: the picture is laid out for this size.
inline constexpr int kClientWidth = 972, kClientHeight = 703;

// Drawing in the window's client area and in off-screen pictures. What is drawn stays until drawn over;
// present() makes it visible. Rectangles are given by inclusive corner pixels.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int client_width() = 0;
    virtual int client_height() = 0;
    virtual void clear(Rgb colour) = 0;
    virtual void fill_rect(int x1, int y1, int x2, int y2, Rgb colour) = 0;
    virtual void outline_rect(int x1, int y1, int x2, int y2, Rgb colour) = 0;
    virtual void text(int x, int y, const std::string& utf8, Rgb colour) = 0;
    // Renders a text ahead of its first draw, where the canvas keeps what it rendered; nothing is drawn.
    virtual void prepare_text(const std::string& /*utf8*/, Rgb /*colour*/) {}
    // Drawing in the window stays inside this rectangle (inclusive corners) until unclip; clear ignores it.
    virtual void clip(int x1, int y1, int x2, int y2) = 0;
    virtual void unclip() = 0;
    virtual void present() = 0;

    // Off-screen pictures, named by small whole numbers; -1 is "no picture".
    virtual int create_picture(int width, int height) = 0;
    virtual int load_bmp(const std::string& path) = 0;  // -1 when the file is missing or not a picture
    // A BMP file's w x h block at its top left copied into picture `to` at (dx, dy); false when `to`
    // does not exist or the file is no picture. A canvas may check the file now and decode it when the
    // block is first drawn or copied.
    virtual bool paste_bmp(const std::string& path, int to, int dx, int dy, int w, int h) = 0;
    // Decodes ahead up to `count` of the files pasted into a picture and not decoded yet; true while
    // some are left. Nothing is drawn.
    virtual bool prepare_pictures(int /*picture*/, int /*count*/) { return false; }
    virtual bool set_picture_width(int picture, int width) = 0;  // keeps what was painted
    virtual bool copy_block(int from, int sx, int sy, int w, int h, int to, int dx, int dy) = 0;
    virtual bool draw_block(int from, int sx, int sy, int w, int h, int dx, int dy) = 0;  // picture to window
    virtual void free_picture(int picture) = 0;
};

// The window's event queue. Game code pumps it; nothing in the game waits any other way.
class Events {
public:
    virtual ~Events() = default;
    virtual bool poll(Event& out) = 0;  // a pending event, without waiting
    // Waits up to timeout_ms (-1: without limit). False on timeout, or when no event can come any more
    // (the window is gone, or a test's script has run out): a waiting loop must then give up.
    virtual bool wait(Event& out, int timeout_ms) = 0;
    virtual void start_timer(int id, int milliseconds) = 0;  // one shot; posts a timer event with that id
    virtual void inject_key(int keycode, bool down) = 0;     // as a keyboard would send it to our window
    virtual void quit() = 0;                                 // close the window; the process then ends
    // Whether a request to close the window (or to end the process) waits in the queue; nothing is
    // taken out of it. For work that runs long without waiting, so that it can stop early.
    virtual bool quit_waiting() { return false; }
};

// Files and folders. Paths are given as the game stores them ("\" or "/", any letter case); the
// platform maps them to real paths. Text lines come back without line ends and as UTF-8.
class Files {
public:
    virtual ~Files() = default;
    // The folders the content (Units, Missions, sounds) is read from, the shipped pack first; never
    // empty. Folder names have no trailing separator.
    virtual std::vector<std::string> content_folders() = 0;
    // The one folder the game writes in: settings, logs, reports, saved games. It is made, with its
    // parents, the first time something is written below it.
    virtual std::string writable_folder() = 0;
    virtual std::optional<std::vector<std::string>> list_subfolders(const std::string& folder) = 0;  // names, ascending
    virtual std::optional<std::vector<std::string>> list_files(const std::string& folder) = 0;       // names, ascending
    virtual bool exists(const std::string& path) = 0;  // a regular file (a link followed to one) is there
    // Files are read only when they are regular files (a link followed to one): a folder, a pipe or a
    // device gives nothing. No file is read beyond this many bytes; a reader that expects less gives
    // its own bound to read_lines_within.
    static constexpr std::size_t kMaxReadBytes = std::size_t{128} << 20;
    virtual std::optional<std::vector<std::string>> read_lines(const std::string& path) = 0;
    // As read_lines, for a file that must stay within the limits: a longer one gives nothing, with
    // `over` saying which limit it passed, and is not read beyond max_bytes (so a huge file costs no
    // more memory than an allowed one).
    struct LineLimits {
        std::size_t max_bytes, max_lines;
    };
    enum class Oversize { no, bytes, lines };
    virtual std::optional<std::vector<std::string>> read_lines_within(const std::string& path, LineLimits limits,
                                                                      Oversize& over) = 0;
    // Creates the file anew with CR LF line ends; true only when every byte reached the disk. The file
    // is always a new one of our own: what stood at its name is removed first (a link, not what it
    // points to), and nothing put there meanwhile is written through.
    virtual bool write_lines(const std::string& path, const std::vector<std::string>& lines) = 0;
    // Appends, flushed at once (a start-up log stays whole up to a crash); not synced to the disk.
    virtual bool append_lines(const std::string& path, const std::vector<std::string>& lines) = 0;
    virtual bool make_folder(const std::string& path) = 0;
    virtual bool rename_file(const std::string& from, const std::string& to) = 0;  // replaces the target
    virtual bool remove_file(const std::string& path) = 0;

    // Writes the file whole under a temporary name beside it (its name and `suffix`, in the same
    // folder, so the move below stays on one disk) and only then moves it over the file, so a failure
    // at any point leaves the earlier file as it was. On failure the temporary file is gone again.
    bool write_beside(const std::string& path, const std::string& suffix, const std::vector<std::string>& lines) {
        if (suffix.empty() || suffix.find_first_of("\\/") != std::string::npos) return false;
        const std::string temp = path + suffix;
        if (write_lines(temp, lines) && rename_file(temp, path)) return true;
        remove_file(temp);
        return false;
    }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::string date_mdy() = 0;  // "12-20-2026"
    virtual std::string time_hms() = 0;  // "23:05:09"
    virtual double seconds_since_midnight() = 0;
    virtual long long microseconds() = 0;  // steady, from an arbitrary start: for measuring only
};

class Random {
public:
    virtual ~Random() = default;
    virtual void seed(double value) = 0;
    virtual double next() = 0;  // uniform in [0, 1)
};

// The system voice (speech mode 0). Every call hands its request over and returns at once; the voice
// carries the requests out in the order given, whatever its engine is doing.
class Voice {
public:
    // busy: coming up, or carrying out what it was handed; ready: everything handed over has gone out;
    // failed: the engine cannot be reached, or has not answered for a few seconds (it may come back).
    enum class State { busy, ready, failed };
    virtual ~Voice() = default;
    virtual bool set_rate(int rate) = 0;      // -10..10; anything else is refused and the old rate stays
    virtual bool set_volume(int volume) = 0;  // 0..100
    virtual bool speak(const std::string& utf8, bool purge) = 0;  // purge: drops what is still to be said
    // Silences what is being said and drops what is still to be said.
    virtual bool stop() { return speak("", true); }
    // Busy lasts a few seconds at most; on failed, `reason` says why, for the player.
    virtual State state(std::string& reason) {
        reason.clear();
        return State::ready;
    }

    // The player's choice of voice. The lists are what the engine said when last asked (on coming up,
    // and after a change of module): empty until then, and empty for an engine that offers no choice.
    struct Choice {
        std::string name;      // as the engine names it, and as options.ini keeps it
        std::string language;  // as the engine gives it ("en-US"); may be empty
    };
    virtual std::vector<Choice> voices() { return {}; }
    // Whether the engine offers a choice of voice at all (its lists may still be coming).
    virtual bool offers_choices() { return false; }
    // Asks the engine for its lists again; `choices_known` says when the answer is in (or given up on).
    virtual bool ask_choices() { return false; }
    virtual bool choices_known() { return true; }
    // An empty name is the engine's default voice.
    virtual bool set_voice(const std::string& /*name*/) { return false; }
    // The engines of a speech service that has several (speech-dispatcher's output modules).
    virtual std::vector<std::string> modules() { return {}; }
    virtual bool set_module(const std::string& /*name*/) { return false; }
    // 0..100, 50 the engine's own; false when the voice cannot change its pitch.
    virtual bool has_pitch() { return false; }
    virtual bool set_pitch(int /*pitch*/) { return false; }
};

// A screen reader's own programming interface (speech mode 3).
class ScreenReader {
public:
    virtual ~ScreenReader() = default;
    virtual bool say_string(const std::string& utf8, bool flush) = 0;
};

// Numbered MP3 channels (0..100); each holds one opened file.
class MediaChannels {
public:
    virtual ~MediaChannels() = default;
    // Sounds decoded once are kept for the next open of the same file. This drops those whose name
    // begins with `folder` (every one for an empty folder), so that files changed on disk there are read
    // again: the game calls it for its unit folders when it loads its units, and its interface cues stay.
    virtual void forget_decoded(const std::string& /*folder*/ = {}) {}
    // Decodes a file into the kept sounds now, so that its first open costs no decoding.
    virtual void decode_ahead(const std::string& /*path*/) {}
    virtual bool open(int channel, const std::string& path) = 0;
    virtual bool play(int channel) = 0;                       // from the current position
    virtual bool stop(int channel) = 0;                       // stop and rewind
    virtual std::optional<double> position(int channel) = 0;  // seconds; empty when nothing can be asked
    virtual std::optional<double> duration(int channel) = 0;
    // Loudness of what the channel plays from its next start on (channel 0 at once), 0..100 percent.
    virtual bool set_volume(int /*channel*/, int /*percent*/) { return false; }
};

// One-shot WAV sounds in numbered slots (0..100) on an output device.
class SoundBuffers {
public:
    virtual ~SoundBuffers() = default;
    virtual std::vector<std::string> devices() = 0;  // output devices, numbered from 1 by the caller
    virtual bool open_device(int number, std::string& error) = 0;
    virtual bool load(int slot, const std::string& path) = 0;
    virtual bool play(int slot, bool loop) = 0;
    // What status says of a slot (the numbers the game has always tested for).
    static constexpr int kNoStatus = -1, kStopped = 0, kPlaying = 1, kLooping = 4;
    virtual int status(int slot) = 0;  // kNoStatus when it cannot be asked (no sound in the slot)
    // Loudness of every slot from its next start on, 0..100 percent.
    virtual bool set_volume(int /*percent*/) { return false; }
};

// Everything together, as the game receives it. The speech engines are made on request because
// making them is a start-up step that can fail.
class Platform {
public:
    virtual ~Platform() = default;
    virtual Window& window() = 0;
    virtual Canvas& canvas() = 0;
    virtual Events& events() = 0;
    virtual Files& files() = 0;
    virtual Clock& clock() = 0;
    virtual Random& random() = 0;
    virtual MediaChannels& media() = 0;
    virtual SoundBuffers& sounds() = 0;
    virtual std::unique_ptr<Voice> create_voice(std::string& error) = 0;
    virtual std::unique_ptr<ScreenReader> create_screen_reader() = 0;  // null when none is installed
    // Whether injected keys can reach a screen reader that listens to the keyboard (speech mode 2's
    // read-title chord). A browser page cannot send keys to anything outside it.
    virtual bool sends_read_title_chord() { return true; }
    // Whether a screen reader is running now, as far as the system tells (a desktop setting, a known
    // reader's process). Answers within a second or so; a platform that cannot tell says yes, so
    // that the player's own choice of speech stands.
    virtual bool screen_reader_running() { return true; }
};

}  // namespace gm
