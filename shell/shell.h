// The game's services: the event loop and its waits, speech output and the history, message boxes,
// progress.ini, and the paths of the content read and the files written.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace gm {

struct Game;

inline constexpr const char* kVersion = "0.8 beta";

// The speech modes, in the order Tab steps through them; progress.ini keeps the number. A damaged file
// can leave any other number in SpeechState::speechmode: nothing is delivered then until Tab picks one.
namespace speechmode {
inline constexpr int voice = 0;   // the system voice
inline constexpr int title = 1;   // the window's title, which a screen reader reads on its change (NVDA)
inline constexpr int chord = 2;   // the title, and the chord that has the screen reader read it (WE)
inline constexpr int reader = 3;  // the screen reader's own interface (JAWS)
}  // namespace speechmode

// The voice rate of a first start, and of a start whose progress.ini is gone.
inline constexpr int kDefaultVoiceRate = 7;

struct SpeechState {
    int speechmode = speechmode::voice;
    // The voice rate the player set with plus and minus: 1 and up, a voice takes 10 at most.
    int sapirate = kDefaultVoiceRate;
    int sapivolume = 100;                   // the voice's volume, 0..100
    std::unique_ptr<Voice> sapivoice;       // the system voice (speech-dispatcher, SAPI); null when none started
    std::unique_ptr<ScreenReader> jawsapi;  // the screen reader's own interface (speech mode 3); null when none
    int jawsavailable = 0;                  // 1 when jawsapi can speak, 0 when not, -1 while it is being looked for
    int sendingkeys = 0;  // 1 while the game sends the read-title chord itself: the key handler leaves it alone
    std::deque<std::string> history;  // the last messages said, oldest first
    int historyat = -1;               // the message walked to with F3 and F4, -1 while not walking
    bool titlefallback = false;       // the speech output stopped answering, so its texts are shown in the title too
    std::string lastvoiced;           // the text last handed to the voice, for the title should the voice fail on it
    // Spoken guidance beyond the game's own texts (options.ini, on unless the player turned it off).
    // Off until the options are read, so that a game made without start-up says the bare texts.
    bool hints = false;
    // The saved speech mode reaches no one (no screen reader runs): the voice speaks every text as
    // well, until the player is back on the voice.
    bool alsovoice = false;
    // The title shows a text said since the last key, so a hint that follows joins it there.
    bool titlejoins = false;
    // The player's choice of voice (options.ini): empty names are the system's defaults; pitch 0..100,
    // 50 the voice's own.
    std::string voicename, voicemodule;
    int pitch = 50;
};

// A message box while it waits for its OK: kept so a repaint of the picture can draw it again on top.
struct OpenBox {
    std::string text, title;
    bool error_icon = false;
    bool answered = false;  // Enter, Space or Escape reached it
};

// GRINDLEMOOR_TRACE: one line per key with the moments it arrived, reached the speech output,
// started its first sound and saw the picture drawn, in the platform's microseconds.
struct TraceState {
    std::string file;  // empty when no trace is written
    struct Key {
        int keycode = 0, shift = 0;
        long long arrival = -1, speech = -1, sound = -1;
    };
    std::vector<Key> open;  // keys handled since the last wait, the latest last
};

// What the game does with the events the shell waits for: set by the game object (game/whole.cpp), so
// that the shell calls nothing above it.
struct EventHandlers {
    void (*key)(Game&, const Event&) = nullptr;  // a key, with the key's held-back work around it
    void (*paint)(Game&) = nullptr;              // the window asks for the picture again
    void (*tick)(Game&) = nullptr;               // after every event
    bool (*draw)(Game&) = nullptr;               // brings the picture up to date; true when it drew
    void (*boxclosed)(Game&) = nullptr;          // the last open message box was answered
};

struct ShellState {
    std::string version = kVersion;
    EventHandlers handlers;
    int founddevice = 0;         // the sound output device start-up chose, by its number
    int holderinterval = 0;      // milliseconds while a hold waits; the holder timer sets it to 0
    bool quitting = false;       // the window is closing: every waiting loop gives up
    std::vector<OpenBox> boxes;  // the open message boxes, innermost last (one may open in another's wait)
    // Early in start-up no speech output exists yet: boxes wait here until one does, so that every
    // start-up error is heard, not only shown.
    bool deferboxes = false;
    std::vector<OpenBox> deferred;
    bool boxstale = false;  // the innermost open box is to be drawn again when the game next waits
    // While a key is handled and its speech has not gone out, what else it causes (sound cues, file
    // writes) waits here, in order; sayit runs it right after delivering the text.
    bool holdingforspeech = false;
    std::vector<std::function<void()>> afterspeech;
    // What the game does ahead while it waits with no event to handle (sounds decoded, texts of the
    // picture rendered), oldest first: one piece each time the queue of events is found empty.
    std::deque<std::function<void()>> whilewaiting;
    // What a key began and left to be finished a piece at a time between events (the rest of a turn on
    // a full field): one piece a call, true once nothing is left. It goes before the picture, which
    // would show it half done, and before any key that needs it whole (finishwork).
    std::function<bool()> unfinished;
    TraceState trace;
};

// Timer ids of Events::start_timer.
inline constexpr int kHolderTimer = 1;

// Waits at least `seconds` while events keep being handled.
void hold(Game& g, double seconds);
// Handles every pending event and returns.
void pump(Game& g);
// Handles one event: keys, paints, timers, channel ends (through ShellState::handlers).
void dispatch(Game& g, const Event& e);
// Waits for the next event as every waiting loop of the game does: the picture is first brought up to
// date (see refresh) and the trace line of the keys handled since the last wait written.
bool waitevent(Game& g, Event& e, int timeout_ms);
// Draws what changed in the picture since it was last drawn, and the open message box over it.
void refresh(Game& g);
// Runs `work` now, or, while a key's speech is still to come, right after that speech.
void afterspeech(Game& g, std::function<void()> work);
// Runs `work` the next time the game waits with no event pending, after what was put there before.
void duringwaits(Game& g, std::function<void()> work);
// Has `piece` run each time the game waits with no event pending, before the picture is drawn, until
// it answers true; what was left unfinished before is finished first.
void leaveunfinished(Game& g, std::function<bool()> piece);
// Runs what was left unfinished to its end now; what it holds back for speech runs as it goes.
void finishwork(Game& g);
bool workunfinished(const Game& g);
// sayit calls these around the call that delivers a text; the key's held-back work runs in spoken.
void speaking(Game& g);
void spoken(Game& g);
// Called just before a sound is started, for the trace.
void soundstarts(Game& g);
// The program's life after start-up: wait for events and handle them until the window closes.
void run(Game& g);
void loadprogress(Game& g);  // may throw std::runtime_error when progress.ini is unreadable or short
bool saveprogress(Game& g);
// The main window's title as start-up sets it.
std::string form_title(const Game& g);

// The most of one message that the voice, the window title or a screen reader is given: 4096 bytes.
// A window title goes to the X server in one request, which a server without the big-requests
// extension caps at 256 KB (and with it at a size of its own, 16 MB on Xvfb: a 20 MB title ended the
// game); the speech daemon and screen readers take a message whole and keep the player listening to
// it. A few thousand bytes are far more than any sentence of the game and well within every one of
// them; the rest of a longer text is cut off.
inline constexpr std::size_t kMaxSpokenBytes = 4096;
// The text cut to at most `limit` bytes, never within a UTF-8 character.
std::string_view cuttext(std::string_view text, std::size_t limit);

// Says a message in the current speech mode and keeps it in the history: every message the player
// hears or reads passes here (and on to sayunrecorded, which cuts it to kMaxSpokenBytes).
void sayit(Game& g, const std::string& tempm);
// Says a text without keeping it in the history of messages (the history walked, help lines).
void sayunrecorded(Game& g, const std::string& text);
// A hint, said only while hints are on: kept in the history like any message, but queued behind what
// the voice is still saying rather than cutting it off, so the text it follows is heard whole.
void sayhint(Game& g, const std::string& text);
// Through the voice alone, whatever the speech mode, queued behind what it is still saying, and kept
// in the history: for what concerns the voice itself.
void sayonvoice(Game& g, const std::string& text);
// Silences the voice at once (lone Ctrl); a screen reader has its own key for this.
void stopspeech(Game& g);
inline constexpr size_t kHistoryLength = 100;

void loadjaws(Game& g);  // looks for the screen reader's own interface (jawsapi) and notes whether it speaks
// A speech output said its state changed (EventKind::speech): a voice that failed on the text it was
// last given has that text shown in the title, as sayit shows the texts of a failed voice; one that
// speaks again gives the title back.
void speechchanged(Game& g);

// A modal box drawn in the window whose text is spoken; Enter, Space or Escape close it. Keys that
// arrive while it is open never reach the game underneath.
void msgbox(Game& g, const std::string& text, const std::string& title = "", bool error_icon = false);
// The answer to the innermost message box (Enter, Space or Escape), and any other key, which says it again.
void answerbox(Game& g);
void repeatbox(Game& g);
// Notes that the innermost open message box is to be drawn again (refresh draws it).
void drawmsgbox(Game& g);
// Draws the innermost open message box now; nothing when none is open.
void paintmsgbox(Game& g);

// Joins a folder and a name as the game stores it ("\sounds\x.wav"). Content comes from the shipped
// pack (the first content folder); what the game writes goes to the writable folder.
std::string contentpath(Game& g, const std::string& stored_name);
std::string writablepath(Game& g, const std::string& stored_name);

// The settings files (progress.ini, volume.ini) hold a few short lines: a larger file is damage, and is
// not read beyond this.
inline constexpr Files::LineLimits kSettingsFileLimits{4096, 64};
// A settings file (progress.ini, options.ini) is written whole under its name and this beside it, then
// moved over it (Files::write_beside), so a failed write never leaves a damaged file.
inline constexpr const char* kSettingsNewSuffix = ".new";

}  // namespace gm
