// The main window's load event: the start-up sequence with its log, each step on its own guard.
#include <stdexcept>

#include "audio/audio.h"
#include "audio/cues.h"
#include "battle/battle.h"
#include "content/content.h"
#include "display/display.h"
#include "platform/roots.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/screen.h"
#include "shell/shell.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

constexpr const char* kLog = "\\debuglog.txt";
constexpr const char* kNoVoice = "The speech voice is not available.";
constexpr const char* kNoSound = "Unable to initialise DirectSound8, please check drivers.";
constexpr const char* kClosedFirst = "The game was closed before the speech voice answered.";
constexpr int kVoicePollMs = 2;  // how often a voice that is coming up is asked again
constexpr const char* kUnheard =
    "No screen reader seems to be running, so the voice speaks as well.  Tab changes the speech mode.";

class Startup {
public:
    explicit Startup(Game& g) : g(g) {}

    void run() {
        g.shell.deferboxes = true;
        for (auto step : kSteps) {
            std::string failure = failureof([&] { (this->*step)(); });
            if (!failure.empty()) {
                log("ERROR: " + failure);
                msgbox(g, failure);
            }
            if (step == &Startup::loadsettings) showdeferred();
        }
        showdeferred();  // should a step above ever be left out
        // The window may have painted while start-up waited (for the voice, in the welcome), before the
        // default map was laid: the picture is drawn anew from the field start-up leaves.
        drawscreen(g);
    }

private:
    using Step = void (Startup::*)();

    // Each line goes to the disk on its own, so a start that dies half-way leaves the log up to there.
    // A line that cannot be written is lost quietly: the log records start-up, it must not stop it.
    void log(const std::string& line) { g.p.files().append_lines(writablepath(g, kLog), {line}); }

    // Once the voice and the saved speech mode are in place, the boxes of the steps before are shown
    // and spoken, in the order they arose.
    void showdeferred() {
        g.shell.deferboxes = false;
        auto boxes = std::move(g.shell.deferred);
        g.shell.deferred.clear();
        for (const auto& b : boxes) msgbox(g, b.text, b.title, b.error_icon);
    }

    // The voice is a step's failure wherever start-up needs it and it was never made.
    Voice& voice() {
        if (!g.speech.sapivoice) throw std::runtime_error(kNoVoice);
        return *g.speech.sapivoice;
    }

    void createlog() {
        if (!g.p.files().write_lines(writablepath(g, kLog), {}))
            throw std::runtime_error("debuglog.txt could not be created.");
    }
    void logstart() { log("Starting game: " + g.p.clock().date_mdy() + " " + g.p.clock().time_hms()); }
    // Where the content is read from and the player's files go, as the platform chose it.
    void logfolders() {
        FileRoots roots{g.p.files().content_folders(), g.p.files().writable_folder()};
        log(describe_roots(roots));
    }
    void seedrandom() { g.p.random().seed(g.p.clock().seconds_since_midnight()); }
    void nogame() { g.bf.spawnrate = 0; }
    void setversion() {
        g.shell.version = kVersion;
        log(g.shell.version);
    }
    void openmainmenu() {
        g.menu.currentmenu = menu::main;
        g.menu.menuchoice = 0;
        g.menu.returnmenu = 0;
    }
    void nopictures() { g.units.picturecount = -1; }
    void settitle() {
        if (!g.p.window().set_title(form_title(g))) throw std::runtime_error("The window title could not be set.");
    }
    void listdevices() {
        log("Firing up Dx8");
        devicecount = static_cast<int>(g.p.sounds().devices().size());
    }
    void choosedevice() {
        g.shell.founddevice = 0;
        for (int d = 1; d <= devicecount; ++d)
            if (g.shell.founddevice == 0) g.shell.founddevice = d;  // the first device, never the last
        log("Found device " + std::to_string(g.shell.founddevice));
    }
    void opendevice() {
        if (auto why = wavinit(g, g.shell.founddevice)) {
            msgbox(g, kNoSound, "Fatal Error", true);
            msgbox(g, *why);
        }
        log("Device created");
    }
    // options.ini: hints and the volumes (those of an older volume.ini when it is not there yet).
    void options() {
        loadoptions(g);
        applyvolumes(g);
    }
    void createvoice() {
        log("Starting up Sapi support");
        std::string error;
        g.speech.sapivoice = g.p.create_voice(error);
        if (!g.speech.sapivoice) throw std::runtime_error(error.empty() ? kNoVoice : error);
        if (!voiceanswers(error)) {
            g.speech.sapivoice.reset();  // a voice that never came up is a voice that is not there
            throw std::runtime_error(error.empty() ? kNoVoice : error);
        }
        log("Sapi enabled");
    }
    // Coming up and speaking can take the voice a moment (a speech daemon started on demand, or one
    // that never answers); the window's events are served meanwhile, and the voice itself gives up
    // within seconds.
    bool voiceanswers(std::string& reason) {
        Voice& v = *g.speech.sapivoice;
        Voice::State state = Voice::State::busy;
        while ((state = v.state(reason)) == Voice::State::busy && !g.shell.quitting) {
            Event e;
            if (waitevent(g, e, kVoicePollMs)) dispatch(g, e);
        }
        if (state == Voice::State::busy) reason = kClosedFirst;
        return state == Voice::State::ready;
    }
    // A voice that stopped answering during start-up is as good as none: said once, with its reason.
    void dropvoiceunlessanswered() {
        std::string reason;
        if (!g.speech.sapivoice || voiceanswers(reason) || g.shell.quitting) return;
        g.speech.sapivoice.reset();
        throw std::runtime_error(reason.empty() ? kNoVoice : reason);
    }
    void voicedefaults() {
        g.speech.jawsavailable = 0;
        g.speech.sapirate = kDefaultVoiceRate;
        voice().set_rate(g.speech.sapirate);
        voice().set_volume(g.speech.sapivolume);  // 100 unless the options say otherwise
        applyvoicechoice(g);
    }
    void findreader() {
        log("Looking for JAWS support");
        loadjaws(g);
        log("Done.");
    }
    void loadsettings() {
        g.speech.speechmode = speechmode::voice;
        log("Loading progress.ini");
        loadprogress(g);
        voice().set_rate(g.speech.sapirate);  // a rate the voice refuses leaves it at its last one
        log("Loaded.");
    }
    // A saved mode that speaks to the title or a screen reader, with no screen reader there to hear it,
    // would make the start silent: the voice speaks as well until the player is back on it.
    void heardcheck() {
        const int mode = g.speech.speechmode;
        if (mode < speechmode::title || mode > speechmode::reader || !g.speech.sapivoice || g.p.screen_reader_running())
            return;
        g.speech.alsovoice = true;
        log("No screen reader found: the voice speaks as well.");
    }
    static constexpr long long kListsWithinUs = 12'000'000;
    // A kept voice or module the engine no longer has is told of once the welcome is out: the engine's
    // lists are asked for only then (and otherwise when the options first open), as speech-dispatcher
    // answers no one while it lists a module's voices, a few seconds for espeak-ng.
    void voicecheck() {
        std::string reason;
        if (!g.speech.sapivoice || (g.speech.voicename.empty() && g.speech.voicemodule.empty())) return;
        quietly([&] { g.speech.sapivoice->ask_choices(); });
        if (!voiceanswers(reason)) return;
        // The lists take their own bound (the engine's, and this one); the window's events are served meanwhile.
        const long long until = g.p.clock().microseconds() + kListsWithinUs;
        while (!g.speech.sapivoice->choices_known() && !g.shell.quitting && g.p.clock().microseconds() < until) {
            Event e;
            if (waitevent(g, e, kVoicePollMs)) dispatch(g, e);
        }
        checkvoicechoice(g);
    }
    void welcome() {
        log("First chat test");
        sayit(g, "Welcome to Grindlemoor, version (" + g.shell.version + "), by Tolvane");
        if (g.speech.alsovoice) sayonvoice(g, kUnheard);  // the title keeps the welcome
        sayhintwelcome(g);
        // What start-up gave the voice (its rate, its volume, the welcome) has been taken, or the voice failed.
        dropvoiceunlessanswered();
    }
    void placecursor() {
        g.cursor.cursorspot = 1;
        g.cursor.cursorpath = 1;
    }
    void defaultmap() { laydefaultmap(g); }
    void nopoints() { g.bf.fluffypoints = g.bf.confusionpoints = g.bf.angerpoints = 0; }
    void newgame() {
        log("Loading units.");
        showall(startusout(g));
    }
    void listmissions() { showall(loadmissions(g)); }
    void showall(const std::vector<std::string>& problems) {
        for (const std::string& p : problems) msgbox(g, p);
    }
    // The interface cues are decoded while the game first waits, so that no key waits for its cue's
    // decoding (the report's cue sounds before "Battle report" is said); unit loads keep them.
    void decodecues() {
        for (const char* cue : cue::all_sounds_folder_files)
            duringwaits(g, [&game = g, file = contentpath(g, cue)] { game.p.media().decode_ahead(file); });
    }
    void rendertexts() { warmtexts(g); }
    void finish() { log("Start up finished."); }

    // The start-up sequence, in its order; each step runs on its own guard.
    static constexpr Step kSteps[] = {
        &Startup::createlog,      // 1
        &Startup::logstart,       // 2
        &Startup::logfolders,     // where the files are, as the platform chose at its start
        &Startup::seedrandom,     // 3
        &Startup::nogame,         // 4
        &Startup::setversion,     // 5
        &Startup::openmainmenu,   // 6
        &Startup::nopictures,     // 7
        &Startup::settitle,       // 8
        &Startup::listdevices,    // 9
        &Startup::choosedevice,   // 10
        &Startup::opendevice,     // 11
        &Startup::options,        // 11a: options.ini, with the volumes of the effects and the music
        &Startup::createvoice,    // 12
        &Startup::voicedefaults,  // 13
        &Startup::findreader,     // 14
        &Startup::loadsettings,   // 15
        &Startup::heardcheck,     // 15a: a saved mode nobody would hear
        &Startup::welcome,        // 16
        &Startup::voicecheck,     // 16a: the engine's voices, and a saved voice no longer installed
        &Startup::placecursor,    // 17
        &Startup::defaultmap,     // 18
        &Startup::nopoints,       // 19
        &Startup::newgame,        // 20
        &Startup::listmissions,   // 21
        &Startup::decodecues,     // the interface cues, while the game waits
        &Startup::rendertexts,    // and the texts of a large field's cells
        &Startup::finish,         // 22
    };

    Game& g;
    int devicecount = 0;
};

}  // namespace

void form_load(Game& g) { Startup(g).run(); }

}  // namespace gm
