// Start-up: the log it leaves, how the welcome is delivered, and what a failing step does.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>

#include "audio/cues.h"
#include "tests/shell/shell_fixture.h"

namespace gm::test {
namespace {

const std::string kTitle = "Tolvane's Grindlemoor (v0.8 beta)";
const std::string kWelcome = "Welcome to Grindlemoor, version (0.8 beta), by Tolvane";

// The log line that says where the files are; "@" stands for the test's program folder.
const std::string kFilesLine = "Files: everything in @";

std::vector<std::string> in_folder(std::vector<std::string> log, const std::string& folder) {
    for (auto& line : log)
        if (auto at = line.find('@'); at != std::string::npos) line.replace(at, 1, folder);
    return log;
}

std::vector<std::string> log_with(std::vector<std::string> middle, std::vector<std::string> after_welcome = {}) {
    std::vector<std::string> l = {"Starting game: 12-20-2026 23:05:09",
                                  kFilesLine,
                                  "0.8 beta",
                                  "Firing up Dx8",
                                  "Found device 1",
                                  "Device created",
                                  "Starting up Sapi support"};
    l.insert(l.end(), middle.begin(), middle.end());
    l.push_back("First chat test");
    l.insert(l.end(), after_welcome.begin(), after_welcome.end());
    l.insert(l.end(), {"Loading units.", "Start up finished."});
    return l;
}

const std::vector<std::string> kNormalMiddle = {"Sapi enabled", "Looking for JAWS support", "Done.",
                                                "Loading progress.ini", "Loaded."};

TEST(Startup, LogSettingsAndWelcome) {
    struct Case {
        const char* name;
        const char* progress;  // nullptr: no progress.ini
        bool voice, reader;
        std::vector<std::string> log;
        int mode, rate, voicerate;
        std::vector<std::string> delivered;  // after the title start-up sets
    };
    const Case cases[] = {
        {"saved rate", " 0 \r\n 5 \r\n", true, false, log_with(kNormalMiddle), 0, 5, 5, {"say: " + kWelcome}},
        {"first start", nullptr, true, false, log_with(kNormalMiddle), 0, 7, 7, {"say: " + kWelcome}},
        {"no voice",
         " 0 \r\n 5 \r\n",
         false,
         false,
         log_with({"ERROR: The speech service could not be reached.", "ERROR: The speech voice is not available.",
                   "Looking for JAWS support", "Done.", "Loading progress.ini",
                   "ERROR: The speech voice is not available."}),
         0,
         5,
         0,
         // With no voice to speak them, the boxes and every text after them are read from the title; a
         // text repeated goes through a spaced title, so that a screen reader announces it again.
         {"title: The speech service could not be reached.", "title: The speech voice is not available.",
          "title:  The speech voice is not available.", "title: The speech voice is not available.",
          "title: " + kWelcome}},
        {"mode 3 without the reader", " 3 \r\n 7 \r\n", true, false, log_with(kNormalMiddle), 3, 7, 7, {}},
        {"mode 3 with the reader",
         " 3 \r\n 7 \r\n",
         true,
         true,
         log_with(kNormalMiddle),
         3,
         7,
         7,
         {"reader: " + kWelcome}},
        {"caption mode", " 1 \r\n 4 \r\n", true, false, log_with(kNormalMiddle), 1, 4, 4, {"title: " + kWelcome}},
        {"rate the voice refuses",
         " 0 \r\n 15 \r\n",
         true,
         false,
         log_with(kNormalMiddle),
         0,
         15,
         7,
         {"say: " + kWelcome}},
        {"too short keeps the mode read",
         " 1 \r\n",
         true,
         false,
         log_with({"Sapi enabled", "Looking for JAWS support", "Done.", "Loading progress.ini",
                   "ERROR: progress.ini is too short."}),
         1,
         7,
         7,
         {"title: progress.ini is too short.", "title: " + kWelcome}},
        {"empty file",
         "",
         true,
         false,
         log_with({"Sapi enabled", "Looking for JAWS support", "Done.", "Loading progress.ini",
                   "ERROR: progress.ini is too short."}),
         0,
         7,
         7,
         {"say: progress.ini is too short.", "say: " + kWelcome}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellGame t;
        t.folder.write("debuglog.txt", "an old log that must go\r\n");
        if (c.progress) t.folder.write("progress.ini", c.progress);
        t.fake.voice_installed = c.voice;
        t.fake.screen_reader_installed = c.reader;
        form_load(t.g);

        EXPECT_EQ(t.folder.read("debuglog.txt"), crlf(in_folder(c.log, t.folder.path())));
        EXPECT_EQ(t.g.speech.speechmode, c.mode);
        EXPECT_EQ(t.g.speech.sapirate, c.rate);
        if (c.voice) {
            ASSERT_NE(t.fake.voice, nullptr);
            EXPECT_EQ(t.fake.voice->rate, c.voicerate);
            EXPECT_EQ(t.fake.voice->volume, 100);
        }
        EXPECT_EQ(t.g.speech.jawsavailable, c.reader ? 1 : 0);
        auto d = t.delivered();
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d.front(), "title: " + kTitle);
        EXPECT_EQ(std::vector<std::string>(d.begin() + 1, d.end()), c.delivered);
        EXPECT_EQ(t.g.menu.currentmenu, menu::main);
        EXPECT_EQ(t.g.bf.spawnrate, 0);
        EXPECT_EQ(t.fake.rnd.seeded, 83109);
        // Reading the settings never writes them.
        EXPECT_EQ(t.folder.read("progress.ini"), c.progress ? c.progress : "");
    }
}

// A voice that takes its time to come up, or to take what start-up gives it: the window's events are
// served while start-up waits for it. One that never answers is the failed voice step, and one that
// stops answering by the welcome fails the welcome's step; either way start-up goes on without a voice.
TEST(Startup, AVoiceComingUp) {
    using S = Voice::State;
    struct Case {
        const char* name;
        std::deque<S> states;  // what the voice says when asked, in turn
        std::string failure;   // what it then settles on; empty: ready
        bool closed;           // the window is closed while start-up waits
        std::vector<std::string> middle, after_welcome;
        std::string served_after;  // the last line logged when the waiting start-up served an event
    };
    const std::string silent = "The speech daemon did not answer.";
    const std::vector<std::string> no_voice_middle = {"ERROR: The speech voice is not available.",
                                                      "Looking for JAWS support", "Done.", "Loading progress.ini",
                                                      "ERROR: The speech voice is not available."};
    auto after = [](std::string first, std::vector<std::string> rest) {
        rest.insert(rest.begin(), std::move(first));
        return rest;
    };
    const Case cases[] = {
        {"comes up", {S::busy, S::busy, S::busy}, "", false, kNormalMiddle, {}, "Starting up Sapi support"},
        {"never answers",
         {S::busy, S::busy, S::busy},
         silent,
         false,
         after("ERROR: " + silent, no_voice_middle),
         {},
         "Starting up Sapi support"},
        {"stops answering by the welcome",
         {S::ready, S::busy, S::busy},
         silent,
         false,
         kNormalMiddle,
         {"ERROR: " + silent},
         "First chat test"},
        {"closed meanwhile",
         {S::busy, S::busy},
         "",
         true,
         after("ERROR: The game was closed before the speech voice answered.", no_voice_middle),
         {},
         "Starting up Sapi support"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellGame t;
        t.fake.voice_states = c.states;
        t.fake.voice_failure = c.failure;
        Event e;
        e.kind = c.closed ? EventKind::quit : EventKind::paint;
        t.fake.ev.scripted.push_back(e);
        std::string logged_when_served;
        t.fake.probe.on_event = [&](const Event&) { logged_when_served = t.folder.read("debuglog.txt"); };
        form_load(t.g);

        EXPECT_EQ(t.folder.read("debuglog.txt"), crlf(in_folder(log_with(c.middle, c.after_welcome), t.folder.path())));
        const std::string served = crlf({c.served_after});
        EXPECT_EQ(
            logged_when_served.substr(logged_when_served.size() - std::min(served.size(), logged_when_served.size())),
            served);
        EXPECT_EQ(t.g.speech.sapivoice != nullptr, c.failure.empty() && !c.closed);
        if (c.closed) continue;
        auto d = t.delivered();
        if (c.failure.empty()) {
            EXPECT_EQ(d.back(), "say: " + kWelcome);
            continue;
        }
        // Nothing could speak the box: it was read from the title, and the title keeps the last text
        // said, the welcome or the box that came after it, never the bare name of the game.
        EXPECT_NE(std::find(d.begin(), d.end(), "title: " + silent), d.end());
        EXPECT_NE(d.back(), "title: " + kTitle);
    }
}

// The window is painted while start-up still waits for the voice, before the default map is laid: the
// picture after start-up is the laid map all the same, never that early, empty field.
TEST(Startup, ThePictureAfterStartUpIsTheDefaultMap) {
    using S = Voice::State;
    ShellGame t;
    t.fake.voice_states = {S::busy, S::busy, S::ready};  // coming up: start-up waits, and the window paints
    Event paint;
    paint.kind = EventKind::paint;
    t.fake.ev.scripted.push_back(paint);
    int paints_served = 0;
    t.fake.probe.on_event = [&](const Event& e) { paints_served += e.kind == EventKind::paint; };
    form_load(t.g);
    ASSERT_EQ(paints_served, 1);
    ASSERT_EQ(t.g.bf.maxspots, 10);
    refresh(t.g);  // what the game draws when it next waits for a key
    auto shown = [&](const std::string& text) {
        return std::count_if(t.fake.canv.texts.begin(), t.fake.canv.texts.end(),
                             [&](const FakeCanvas::Text& x) { return x.text == text; });
    };
    EXPECT_EQ(shown("[+2 Fluffy]"), 4);  // spot 1 of each of the four paths
    EXPECT_EQ(shown("[ X ]"), 4);        // only the entry spots pay nothing
}

// A start that dies half-way must leave its log up to there: each line is on the disk when written.
TEST(Startup, EachLogLineIsOnTheDiskAtOnce) {
    ShellGame t;
    std::string seen;
    t.fake.on_create_voice = [&] { seen = t.folder.read("debuglog.txt"); };
    form_load(t.g);
    EXPECT_EQ(seen, crlf(in_folder({"Starting game: 12-20-2026 23:05:09", kFilesLine, "0.8 beta", "Firing up Dx8",
                                    "Found device 1", "Device created", "Starting up Sapi support"},
                                   t.folder.path())));
}

// The interface cues are decoded while the game first waits, not on the key that first plays one,
// and a new game reads the unit sounds again without dropping them.
TEST(Startup, TheCuesAreDecodedWhileTheGameWaitsAndKeptByANewGame) {
    ShellGame t;
    form_load(t.g);
    const FakeMedia& m = t.fake.mp3;
    EXPECT_TRUE(m.decoded_ahead.empty()) << "nothing is decoded before the game first waits";
    ASSERT_EQ(m.forgotten, std::vector<std::string>{t.folder.path() + "\\Units\\"});
    t.fake.ev.pending_event(t.key(vk::tab));
    Event e;
    ASSERT_TRUE(waitevent(t.g, e, 0));
    EXPECT_EQ(e.keycode, vk::tab) << "a pending key comes before any work ahead";
    EXPECT_TRUE(m.decoded_ahead.empty());
    waitevent(t.g, e, 0);
    std::vector<std::string> cues;
    for (const char* c : cue::all_sounds_folder_files) cues.push_back(t.folder.path() + c);
    EXPECT_EQ(m.decoded_ahead, cues);
    EXPECT_EQ(startusout(t.g), std::vector<std::string>{});
    EXPECT_EQ(m.forgotten.size(), 2u);
    EXPECT_EQ(m.forgotten.back(), t.folder.path() + "\\Units\\");
}

TEST(Startup, TheFirstDeviceIsChosen) {
    struct Case {
        std::vector<std::string> devices;
        int found;
    };
    for (const Case& c : {Case{{}, 0}, Case{{"one"}, 1}, Case{{"one", "two", "three"}, 1}}) {
        ShellGame t;
        t.fake.wav.device_names = c.devices;
        form_load(t.g);
        EXPECT_EQ(t.g.shell.founddevice, c.found);
        EXPECT_NE(t.folder.read("debuglog.txt").find("\r\nFound device " + std::to_string(c.found) + "\r\n"),
                  std::string::npos);
    }
}

// No output for the WAV slots: two boxes, held until the voice is there, and start-up goes on.
TEST(Startup, AnOutputThatCannotBeOpenedIsHeardInTwoBoxes) {
    ShellGame t;
    t.fake.wav.device_names.clear();
    form_load(t.g);
    EXPECT_EQ(t.delivered(), (std::vector<std::string>{
                                 "title: " + kTitle, "say: Unable to initialise DirectSound8, please check drivers.",
                                 "say: No sound output device could be opened.", "say: " + kWelcome}));
    EXPECT_EQ(t.g.shell.boxes.size(), 0u);
    EXPECT_FALSE(t.g.audio.dsound);
}

// The content's problems come after the welcome, each in its box: the unit files', then the missions'.
TEST(Startup, TheContentsProblemsAreHeardAfterTheWelcomeUnitsFirst) {
    ShellGame t;
    t.folder.write("Missions/a/mission.txt", "name=Sprawl\r\n36=Far\r\n");
    t.folder.write("Units/a/unit.txt", "");
    t.folder.write("Units/b/unit.txt", "name=Broken\r\nhealth=lots\r\n");
    form_load(t.g);
    EXPECT_EQ(t.delivered(), (std::vector<std::string>{"title: " + kTitle, "say: " + kWelcome,
                                                       "say: Health error while loading the character a.",
                                                       "say: Unknown error while loading the character Broken.",
                                                       "say: Unknown error while loading the mission Sprawl."}));
    EXPECT_TRUE(t.g.shell.boxes.empty());
}

// Before the voice exists nothing can be heard, so an early failure is shown once speech is ready;
// the later steps still run and log.
TEST(Startup, EarlyFailuresAreHeardOnceSpeechIsReady) {
    ShellGame t;
    t.fake.win.fail = true;
    form_load(t.g);
    auto log = t.folder.read("debuglog.txt");
    EXPECT_NE(log.find("0.8 beta\r\nERROR: The window title could not be set.\r\nFiring up Dx8\r\n"),
              std::string::npos);
    EXPECT_EQ(t.delivered(), (std::vector<std::string>{"say: The window title could not be set.", "say: " + kWelcome}));
    EXPECT_TRUE(t.g.shell.deferred.empty());
    EXPECT_FALSE(t.g.shell.deferboxes);
}

// A program folder where nothing can be written: one box for the log, and start-up still completes.
TEST(Startup, NoLogStillStarts) {
    ShellGame t;
    std::string folder = t.folder.path();
    t.folder.write("debuglog.txt/blocker", "");  // a folder where the log should be
    form_load(t.g);
    EXPECT_EQ(t.fake.lines("say: "), (std::vector<std::string>{"debuglog.txt could not be created.", kWelcome}));
    EXPECT_EQ(t.g.menu.currentmenu, menu::main);
}

// An installed game: the content pack cannot be written, and the player's folder does not exist yet.
// Start-up, a change of speech mode and a new game must write only there, and make it on the way.
TEST(Startup, AnInstalledGameWritesOnlyInThePlayersFolder) {
    namespace fs = std::filesystem;
    TempFolder shipped, home;
    for (const char* f : {"Units", "Missions", "sounds"}) fs::create_directories(fs::path(shipped.path()) / f);
    const std::string player = home.path() + "/.local/share/grindlemoor";
    ProbePlatform fake(FileRoots{{shipped.path(), player}, player});
    auto game = std::make_unique<Game>(fake);
    Game& g = *game;

    form_load(g);
    speechkey(g, vk::tab, 0);
    EXPECT_EQ(startusout(g), std::vector<std::string>{});

    auto log = fake.fs.read_lines(player + "/debuglog.txt");
    ASSERT_TRUE(log && log->size() > 2);
    EXPECT_EQ((*log)[1], "Files: content from " + shipped.path() + ", then " + player + "; player files in " + player);
    for (const char* f : {"progress.ini", "Battlereport.txt"}) EXPECT_TRUE(fs::is_regular_file(player + "/" + f)) << f;
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(shipped.path()))
        left.push_back(fs::relative(e.path(), shipped.path()).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Missions", "Units", "sounds"})) << "the game wrote into its content";
}

// A saved mode that speaks to the title or a screen reader, on a machine where no screen reader runs,
// would start in silence: the voice speaks as well and says once why, hints or no hints; Tab back to
// the voice ends it. With a screen reader running, or the voice saved, nothing changes.
TEST(Startup, ASavedModeNoOneWouldHearIsBackedByTheVoice) {
    // The reason concerns the voice: it alone says it, and the title keeps the welcome.
    const std::string why =
        "say queued: No screen reader seems to be running, so the voice speaks as well.  Tab changes the speech "
        "mode.";
    struct Case {
        const char* what;
        const char* progress;
        bool running, reader, hints;
        std::vector<std::string> delivered;
    };
    const Case cases[] = {
        {"caption mode, no screen reader", " 1 \r\n 7 \r\n", false, false, false,
         {"title: " + kWelcome, "say: " + kWelcome, why}},
        {"title and chord, no screen reader", " 2 \r\n 7 \r\n", false, false, false,
         {"title: " + kWelcome, "say: " + kWelcome, why}},
        {"the reader's interface, but no reader running", " 3 \r\n 7 \r\n", false, true, false,
         {"reader: " + kWelcome, "say: " + kWelcome, why}},
        {"with hints the welcome's hint follows on both", " 1 \r\n 7 \r\n", false, false, true,
         {"title: " + kWelcome, "say: " + kWelcome, why,
          // The title shows one text: the hint joins the welcome there rather than cutting it off.
          "title: " + kWelcome + "  Press F1 anywhere to hear the keys that work there.  The arrows walk every "
          "list and Enter chooses.  F12 opens the options.",
          "say queued: Press F1 anywhere to hear the keys that work there.  The arrows walk every list and Enter "
          "chooses.  F12 opens the options."}},
        {"a screen reader runs", " 1 \r\n 7 \r\n", true, false, false, {"title: " + kWelcome}},
        {"the voice saved", " 0 \r\n 7 \r\n", false, false, false, {"say: " + kWelcome}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellGame t;
        t.folder.write("progress.ini", c.progress);
        if (c.hints) t.folder.write("options.ini", "hints=on\r\n");
        t.fake.reader_running = c.running;
        t.fake.screen_reader_installed = c.reader;
        form_load(t.g);
        auto d = t.delivered();
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(std::vector<std::string>(d.begin() + 1, d.end()), c.delivered);
        const bool backed = c.delivered.size() > 1 && c.delivered[1] == "say: " + kWelcome;
        EXPECT_EQ(t.folder.read("debuglog.txt").find("No screen reader found: the voice speaks as well.") !=
                      std::string::npos,
                  backed);
        EXPECT_EQ(t.folder.read("progress.ini"), c.progress) << "the saved mode stays the player's";
    }
    // Every later text is spoken too, until Tab comes round to the voice.
    ShellGame t;
    t.folder.write("progress.ini", " 1 \r\n 7 \r\n");
    t.fake.reader_running = false;
    form_load(t.g);
    t.fake.transcript.clear();
    sayit(t.g, "Main menu");
    EXPECT_EQ(t.delivered(), (std::vector<std::string>{"title: Main menu", "say: Main menu"}));
    speechkey(t.g, vk::tab, 0);  // to mode 2: still no one reads the title
    t.fake.transcript.clear();
    sayit(t.g, "Next");
    EXPECT_EQ(t.delivered(), (std::vector<std::string>{"title: Next", "say: Next"}));
    speechkey(t.g, vk::tab, 0);  // no reader's interface: back to the voice
    EXPECT_EQ(t.g.speech.speechmode, speechmode::voice);
    t.fake.transcript.clear();
    sayit(t.g, "Main menu");
    EXPECT_EQ(t.delivered(), (std::vector<std::string>{"say: Main menu"}));
}

}  // namespace
}  // namespace gm::test
