// A key's speech goes out before what else it causes: drawing waits for the game's next wait, sound
// cues and the report file come after the text, and the trace records each key's moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "audio/cues.h"
#include "game/whole.h"
#include "platform/fake/fake.h"

namespace gm::test {
namespace {

// Drawing and file writes land in the same transcript as speech and sound, so their order shows.
class LoggingCanvas : public FakeCanvas {
public:
    explicit LoggingCanvas(Transcript& t) : FakeCanvas(kClientWidth, kClientHeight), log_(t) {}
    void fill_rect(int x1, int y1, int x2, int y2, Rgb colour) override {
        log_.push_back("draw");
        FakeCanvas::fill_rect(x1, y1, x2, y2, colour);
    }
    void present() override {
        log_.push_back("present");
        FakeCanvas::present();
    }

private:
    Transcript& log_;
};

class LoggingFiles : public PosixFiles {
public:
    LoggingFiles(const std::string& folder, Transcript& t) : PosixFiles(folder), log_(t) {}
    bool append_lines(const std::string& path, const std::vector<std::string>& lines) override {
        log_.push_back("append: " + path);
        return PosixFiles::append_lines(path, lines);
    }

private:
    Transcript& log_;
};

struct LoggingPlatform : FakePlatform {
    explicit LoggingPlatform(const std::string& folder) : FakePlatform(folder), logfs(folder, transcript) {}
    Canvas& canvas() override { return logcanvas; }
    Files& files() override { return logfs; }
    LoggingCanvas logcanvas{transcript};
    LoggingFiles logfs;
};

struct Field {
    TempFolder folder;
    LoggingPlatform fake{folder.path()};
    std::unique_ptr<Game> game = std::make_unique<Game>(fake);
    Game& g = *game;

    Field() {
        std::string err;
        g.speech.sapivoice = fake.create_voice(err);
        for (const char* cue : cue::all_sounds_folder_files) {
            std::string name = cue;
            for (char& c : name) c = c == '\\' ? '/' : c;
            folder.write(name.substr(1), "sound");
        }
        wavinit(g, 1);
        Battlefield& bf = g.bf;
        bf.pathcount = 3, bf.maxspots = 6, bf.spawnrate = 0.5;
        UnitType& u = g.units.unittypes[g.units.unitcount = 1];
        u.name = "Moss Warden", u.health = 30, u.rof = 1000, u.speed = 1000, u.selectedsounds = 1;
        u.folder = contentpath(g, "\\Units\\Moss");
        folder.write("Units/Moss/selected1.mp3", "sound");
        for (int p = 1; p <= 3; ++p) {
            bf.pathspots[p] = 6;
            bf.pathname[p] = "Path " + std::to_string(p);
        }
        bf.occupant[1][2] = 1, bf.occupanthealth[1][2] = 30;
        g.cursor = {1, 1};
        g.menu.currentmenu = menu::none;
    }

    // One key through the window's dispatch, as the main loop hands it on; the transcript of it alone.
    Transcript press(int keycode, int shift = 0) {
        fake.transcript.clear();
        Event e;
        e.kind = EventKind::key, e.keycode = keycode, e.shift = shift;
        dispatch(g, e);
        return fake.transcript;
    }
};

size_t first(const Transcript& t, const std::string& prefix) {
    auto it = std::find_if(t.begin(), t.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return static_cast<size_t>(it - t.begin());
}

TEST(SpeechFirst, KeysSpeakBeforeTheirSoundsAndFileWritesAndDrawNothingUntilTheWait) {
    struct Case {
        const char* what;
        int keycode, shift;
        const char* later;  // what the key causes after its speech
        const char* said;
    };
    const Case cases[] = {
        {"an arrow onto a unit", vk::right, 0, "mp3 play", "Path 1, spot 2.  Moss Warden is defending"},
        {"the end of a turn", vk::enter, mod::shift, "append: ", "Battle report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        Transcript t = f.press(c.keycode, c.shift);
        size_t said = first(t, "say: ");
        ASSERT_LT(said, t.size());
        EXPECT_EQ(t[said].rfind(std::string("say: ") + c.said, 0), 0u) << t[said];
        size_t later = first(t, c.later);
        ASSERT_LT(later, t.size()) << "the key should still cause it";
        EXPECT_GT(later, said);
        EXPECT_EQ(first(t, "draw"), t.size()) << "nothing is drawn while the key is handled";
        EXPECT_EQ(first(t, "present"), t.size());
        refresh(f.g);  // the game's next wait
        EXPECT_LT(first(f.fake.transcript, "present"), f.fake.transcript.size());
    }
}

// The cue that opens a report sounds before its title, as the game has always ordered them.
TEST(SpeechFirst, TheReportCueStillComesBeforeItsTitle) {
    Field f;
    Transcript t = f.press(vk::enter, mod::shift);
    EXPECT_LT(first(t, "wav: "), first(t, "say: Battle report"));
}

// Ending a turn on a full field takes the longest of any key, and the turn speaks nothing: "Battle
// report" goes out first, and the turn is resolved before the key is done, so the report it opens and
// every later key see the whole turn.
TEST(SpeechFirst, TheTurnIsResolvedRightAfterBattleReportIsSaid) {
    struct TurnAtSpeech : Voice {
        explicit TurnAtSpeech(Game& g) : g(g) {}
        bool set_rate(int) override { return true; }
        bool set_volume(int) override { return true; }
        bool speak(const std::string& text, bool) override {
            said.push_back(text + " at turn " + std::to_string(g.bf.turn));
            return true;
        }
        Game& g;
        std::vector<std::string> said;
    };
    Field f;
    auto voice = std::make_unique<TurnAtSpeech>(f.g);
    TurnAtSpeech& v = *voice;
    f.g.speech.sapivoice = std::move(voice);
    f.g.bf.turn = 4;
    f.press(vk::enter, mod::shift);
    EXPECT_EQ(v.said, std::vector<std::string>{"Battle report at turn 4"});
    EXPECT_EQ(f.g.bf.turn, 5);
    ASSERT_FALSE(f.g.bf.List1.empty());
    EXPECT_EQ(f.g.bf.List1.front(), "Beginning turn 5.");
    EXPECT_EQ(f.g.bf.List5.size(), f.g.bf.List1.size());
}

// Several changes between two waits become one repaint; a whole repaint covers the single cells.
TEST(SpeechFirst, ChangesBetweenWaitsAreDrawnOnce) {
    Field f;
    f.press(vk::right);
    f.press(vk::down);
    f.fake.transcript.clear();
    refresh(f.g);
    const Transcript& t = f.fake.transcript;
    EXPECT_EQ(std::count(t.begin(), t.end(), "present"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "draw"), 3);  // the three cells the cursor touched
    f.fake.transcript.clear();
    refresh(f.g);
    EXPECT_TRUE(f.fake.transcript.empty()) << "nothing changed since";
    f.press(vk::left);
    drawscreen(f.g);
    f.fake.transcript.clear();
    refresh(f.g);
    EXPECT_EQ(std::count(t.begin(), t.end(), "draw"), 3 * 6);
}

// A key handled inside another key's speech (the voice pumps events) keeps its own held-back work.
TEST(SpeechFirst, AKeyInsideAnothersSpeechRunsItsOwnHeldWork) {
    Field f;
    Event inner;
    inner.kind = EventKind::key, inner.keycode = vk::right;
    f.fake.ev.pending_event(inner);  // typed ahead: the outer key's speech pumps it
    Transcript t = f.press(vk::right);
    std::vector<std::string> order;
    for (const auto& l : t)
        if (l.rfind("say: ", 0) == 0 || l.rfind("mp3 play", 0) == 0) order.push_back(l.substr(0, 9));
    // The outer key reaches spot 2 (a unit), the inner one spot 3 (empty): one sound, after the first text.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "say: Path");
    EXPECT_EQ(order[1], "mp3 play ");
    EXPECT_EQ(order[2], "say: Path");
}

TEST(Trace, OneLinePerKeyWithItsMomentsInOrder) {
    Field f;
    f.g.shell.trace.file = f.folder.path() + "/trace.txt";
    f.fake.ev.press(vk::right);
    f.fake.ev.press('Z');
    Event e;
    while (waitevent(f.g, e, -1)) dispatch(f.g, e);
    std::ifstream in(f.g.shell.trace.file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u);
    struct Moments {
        int key, shift;
        long long arrival, speech, sound, repaint;
    };
    auto parse = [](const std::string& l) {
        Moments m{};
        std::string w[6];
        std::istringstream(l) >> w[0] >> m.key >> w[1] >> m.shift >> w[2] >> m.arrival >> w[3] >> m.speech >> w[4] >>
            m.sound >> w[5] >> m.repaint;
        EXPECT_EQ(w[0] + w[1] + w[2] + w[3] + w[4] + w[5], "keyshiftarrivalspeechsoundrepaint") << l;
        return m;
    };
    Moments arrow = parse(lines[0]), points = parse(lines[1]);
    EXPECT_EQ(arrow.key, vk::right);
    EXPECT_GT(arrow.speech, 0);
    EXPECT_GT(arrow.sound, arrow.speech);  // the unit's sound after its description
    EXPECT_GT(arrow.repaint, arrow.sound);
    EXPECT_EQ(points.key, 'Z');
    EXPECT_GT(points.speech, arrow.repaint);
    EXPECT_EQ(points.sound, -1);  // the points are only spoken
}

}  // namespace
}  // namespace gm::test
