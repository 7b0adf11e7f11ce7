// A monkey at the keyboard: seeded random keys through every menu, the store, the reports, the file chooser
// and the battlefield, with the game's invariants checked before every key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

#include "audio/cues.h"
#include "game/whole.h"
#include "platform/fake/fake.h"
#include "platform/posix/files.h"
#include "shell/numform.h"
#include "tests/support/env.h"
#include "ui/keytable.h"
#include "ui/ui.h"

namespace gm::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultKeys = 30000;  // the sanitizers make every key many times dearer
#elif !defined(__OPTIMIZE__)
constexpr long kDefaultKeys = 200000;  // so does a build without optimisation
#else
constexpr long kDefaultKeys = 1000000;
#endif

unsigned seed() {
    const char* v = std::getenv("GM_MONKEY_SEED");
    return v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : 20261220u;
}

long keycount() {
    const char* v = std::getenv("GM_MONKEY_KEYS");
    long n = v ? std::atol(v) : 0;
    return n > 0 ? n : kDefaultKeys;
}

// The real files of the temporary program folder, with two changes: nothing may be written outside
// it, and writes skip the flush to the disk, which a million keys cannot afford.
class FencedFiles : public Files {
public:
    FencedFiles(PosixFiles& inner, const std::string& root)
        : inner_(inner), root_(std::filesystem::weakly_canonical(root).generic_string()) {}
    std::vector<std::string> content_folders() override { return inner_.content_folders(); }
    std::string writable_folder() override { return inner_.writable_folder(); }
    std::optional<std::vector<std::string>> list_subfolders(const std::string& f) override {
        return inner_.list_subfolders(f);
    }
    std::optional<std::vector<std::string>> list_files(const std::string& f) override { return inner_.list_files(f); }
    bool exists(const std::string& p) override { return inner_.exists(p); }
    std::optional<std::vector<std::string>> read_lines(const std::string& p) override { return inner_.read_lines(p); }
    std::optional<std::vector<std::string>> read_lines_within(const std::string& p, LineLimits limits,
                                                              Oversize& over) override {
        return inner_.read_lines_within(p, limits, over);
    }
    bool write_lines(const std::string& p, const std::vector<std::string>& lines) override {
        return inside(p) && put(p, lines, "wb");
    }
    bool append_lines(const std::string& p, const std::vector<std::string>& lines) override {
        return inside(p) && put(p, lines, "ab");
    }
    bool make_folder(const std::string& p) override { return inside(p) && inner_.make_folder(p); }
    bool rename_file(const std::string& from, const std::string& to) override {
        return inside(from) && inside(to) && inner_.rename_file(from, to);
    }
    bool remove_file(const std::string& p) override { return inside(p) && inner_.remove_file(p); }

    std::vector<std::string> outside;  // every path the game tried to change outside the folder

private:
    bool inside(const std::string& stored) {
        std::string real = std::filesystem::weakly_canonical(real_path(stored)).generic_string();
        if (real.rfind(root_ + "/", 0) == 0) return true;
        outside.push_back(stored);
        return false;
    }
    static bool put(const std::string& stored, const std::vector<std::string>& lines, const char* mode) {
        std::FILE* f = std::fopen(real_path(stored).c_str(), mode);
        if (!f) return false;
        for (const auto& l : lines) {
            std::fputs(l.c_str(), f);
            std::fputs("\r\n", f);
        }
        return std::fclose(f) == 0;
    }
    PosixFiles& inner_;
    std::string root_;
};

// The keys a player might press: every key of the game's key table, and the characters its "any other
// key" entries take (the store's initials, names typed in the chooser), weighted towards those that do
// something somewhere.
struct Press {
    int keycode, shift, weight;
};

std::vector<Press> presses() {
    std::vector<Press> out;
    auto add = [&](int keycode, int shift, int weight) {
        for (Press& p : out)
            if (p.keycode == keycode && p.shift == shift) {
                p.weight = std::max(p.weight, weight);
                return;
            }
        out.push_back({keycode, shift, weight});
    };
    for (const KeyEntry& k : keytable())
        if (k.keycode != kAnyKey) add(k.keycode, k.mods == kAnyMods ? 0 : k.mods, 1);
    // Onward more often than back, so that reports and menus get left and the field gets crossed.
    const Press weighted[] = {
        {vk::right, 0, 14},
        {vk::down, 0, 14},
        {vk::left, 0, 5},
        {vk::up, 0, 5},
        {vk::enter, 0, 12},
        {vk::enter, mod::shift, 12},
        {vk::space, 0, 6},
        {vk::escape, 0, 6},
        {'1', 0, 2},
        {'2', 0, 2},
        {'3', 0, 2},
        // the initials of the units, for the store's jump, and letters of saved names
        {'G', 0, 1},
        {'L', 0, 1},
        {'W', 0, 1},
        {'R', 0, 1},
        {'P', 0, 1},
        {'A', mod::shift, 1},
        {190, 0, 1},
        {vk::shift, mod::shift, 1},
        {vk::control, mod::ctrl, 1},
        {vk::enter, mod::ctrl, 1},
        {96, 0, 1},
    };
    for (const Press& p : weighted) add(p.keycode, p.shift, p.weight);
    return out;
}

const std::vector<Press> kPresses = presses();

const Press kWalkOn = {vk::right, 0, 0};
const Press kLeave = {vk::escape, 0, 0};

// Hands out the next random key whenever the game waits for one, after checking the game.
class MonkeyEvents : public Events {
public:
    MonkeyEvents(FakeEvents& inner, unsigned seed, long keys) : inner_(inner), rng_(seed), left_(keys) {
        for (const auto& p : kPresses) weights_.push_back(p.weight);
        pick_ = std::discrete_distribution<int>(weights_.begin(), weights_.end());
    }
    bool poll(Event& out) override { return inner_.poll(out); }
    bool wait(Event& out, int) override {
        if (inner_.poll(out)) return true;
        if (inner_.quit_called || left_ <= 0 || !broken.empty()) return false;
        if (check) broken = check();
        if (!broken.empty()) return false;
        // Reports are left only by walking past their last line: there the monkey mostly walks on.
        bool walk = inreport && inreport() && rng_() % 2 == 0;
        // Now and then the last key is held down: the keyboard repeats it.
        const bool held = last_ && rng_() % 10 == 0;
        // The help and the gallery hold every key but their own: the monkey leaves them often, to play on.
        const bool leave = !held && inlist && inlist() && rng_() % 3 == 0;
        const Press& p = held ? *last_ : leave ? kLeave : walk ? kWalkOn : kPresses[pick_(rng_)];
        last_ = &p;
        out = key_event(p.keycode, p.shift, p.keycode == 96 ? "0" : "", held);
        --left_;
        recent.push_back(std::to_string(p.keycode) + "/" + std::to_string(p.shift) + (held ? "r" : ""));
        if (recent.size() > 40) recent.pop_front();
        return true;
    }
    void start_timer(int id, int ms) override { inner_.start_timer(id, ms); }
    void inject_key(int keycode, bool down) override { inner_.inject_key(keycode, down); }
    void quit() override { inner_.quit(); }

    long left() const { return left_; }
    std::function<std::string()> check;
    std::function<bool()> inreport;
    std::function<bool()> inlist;
    std::string broken;  // the first invariant found broken
    std::deque<std::string> recent;

private:
    FakeEvents& inner_;
    std::mt19937 rng_;
    long left_;
    std::vector<double> weights_;
    std::discrete_distribution<int> pick_;
    const Press* last_ = nullptr;
};

class MonkeyPlatform : public FakePlatform {
public:
    MonkeyPlatform(const std::string& folder, unsigned seed, long keys)
        : FakePlatform(folder, 320, 240), fenced(fs, folder), monkey(ev, seed, keys) {}
    Events& events() override { return monkey; }
    Files& files() override { return fenced; }
    FencedFiles fenced;
    MonkeyEvents monkey;
};

// A small content pack: every kind, every side, phrases with tags, and a mission of three paths.
void writecontent(const TempFolder& f) {
    const char* units[][2] = {
        {"Guard",
         "name=Guard\nsoldier\nhealth=30\nrange=1\nrof=1\ngold attack=8r4\nsilver attack=2\ngold armor=20\n"
         "fluffy=50\nconfusion=50\nattack phrase[1]=$n jabs $t at $c for $d.\n"},
        {"Miller",
         "name=Miller\neconomy\nfriend\nhealth=20\nrof=0.5\ngold attack=3\nsilver attack=3\n"
         "bronze attack=4\nfluffy=100\n"},
        {"Lancer",
         "name=Lancer\npiercing attack\nhealth=25\nrange=1-3\nrof=2\nsilver attack=12\n"
         "confusion=100\nkilled phrase[1][2]=$n falls at $c.\n"},
        {"Wall",
         "name=Wall\nshield\nhealth=60\nrange=0\nrof=3\nbronze attack=10\ngold armor=50\n"
         "silver armor=50\nanger=100\nhurt phrase=$n cracks at $c.\n"},
        {"Raider",
         "name=Raider\nsoldier\nenemy\nhealth=15\nspeed=1\nrof=1\ngold attack=6\nbronze attack=4\n"
         "fluffy=40\nanger=60\n"},
        {"Pilferer",
         "name=Pilferer\neconomy\nenemy\nhealth=12\nspeed=0.5\nrof=2\ngold attack=5\n"
         "silver attack=5\nfluffy=100\n"},
        {"Ram", "name=Ram\ncatapult\nhealth=40\nrange=2\nrof=1\nspeed=2\ngold attack=15\nanger=100\n"},
    };
    for (const auto& u : units) {
        f.write(std::string("Units/") + u[0] + "/unit.txt", u[1]);
        for (const char* family : {"placed", "selected", "attack", "invade", "hurt", "killed", "move"}) {
            f.write(std::string("Units/") + u[0] + "/" + family + "1.mp3", "sound");
        }
    }
    f.write("Missions/Fork/mission.txt",
            "name=Fork\ndescription=Three short ways in.\n1=Left\n2=Middle\n3=Right\n1 spots=5\n2 spots=8\n"
            "3 spots=6\n[1,1]f=2\n[2,2]c=3\n[3,3]a=4\n");
    f.write("progress.ini", dataline(0.0) + "\n" + dataline(7.0) + "\n");
    for (const char* cue : cue::all_sounds_folder_files) {
        std::string name = cue;
        std::replace(name.begin(), name.end(), '\\', '/');
        f.write(name.substr(1), "sound");
    }
}

std::string brokeninvariant(const Game& g) {
    const Battlefield& bf = g.bf;
    std::ostringstream out;
    if (bf.List1.size() != bf.List4.size()) out << "List1 has " << bf.List1.size() << ", List4 " << bf.List4.size();
    if (bf.List5.size() != bf.List6.size()) out << "List5 has " << bf.List5.size() << ", List6 " << bf.List6.size();
    const int menus[] = {menu::none,   menu::main,  menu::missions,   menu::difficulty,
                         menu::report, menu::store, menu::totalreport};
    if (std::find(std::begin(menus), std::end(menus), g.menu.currentmenu) == std::end(menus)) {
        out << "currentmenu is " << g.menu.currentmenu;
    }
    const auto& o = g.menu.overlay;
    if (o.kind < overlay::none || o.kind > overlay::options) out << "overlay kind " << o.kind;
    const int length = o.kind == overlay::options ? optionrows() : static_cast<int>(std::max<size_t>(o.lines.size(), 1));
    if (o.index < -1 || o.index >= length) out << "overlay at " << o.index << " of " << length;
    if (o.kind == overlay::gallery && o.sounds.size() != o.lines.size()) out << "gallery sounds do not match";
    if (g.speech.history.size() > kHistoryLength) out << "history of " << g.speech.history.size();
    if (g.audio.effectsvolume < 0 || g.audio.effectsvolume > 100 || g.audio.musicvolume < 0 ||
        g.audio.musicvolume > 100)
        out << "volumes " << g.audio.effectsvolume << " and " << g.audio.musicvolume;
    int path = g.cursor.cursorpath, spot = g.cursor.cursorspot;
    // A field without paths (a mission whose file cannot be read lays none) leaves the cursor nowhere to be.
    if (bf.pathcount >= 1) {
        if (path < 1 || path > bf.pathcount || path > kMaxPaths) {
            out << "cursor on path " << path;
        } else if (spot < 1 || spot > std::max(bf.pathspots[path], 1)) {
            out << "cursor on spot " << spot << " of a path of " << bf.pathspots[path];
        }
    }
    // The whole table, flat: this runs before every one of a million keys.
    const int* first = &bf.occupant[0][0];
    const int* last = first + (kMaxPaths + 1) * (kMaxSpots + 1);
    for (const int* o = first; o != last; ++o) {
        if (*o < 0 || *o > g.units.unitcount) {
            long at = o - first;
            out << "occupant " << *o << " on path " << at / (kMaxSpots + 1) << ", spot " << at % (kMaxSpots + 1);
            break;
        }
    }
    if (!out.str().empty()) {
        out << " (pathcount " << bf.pathcount << ", maxspots " << bf.maxspots << ", menu " << g.menu.currentmenu
            << ", turn " << bf.turn << ", spawnrate " << bf.spawnrate << ")";
    }
    return out.str();
}

// Saving settings and games renames files over old ones, which a disk file system flushes each time;
// a folder in memory, where there is one, keeps a million keys quick.
void prefermemoryfolder() {
    std::error_code ec;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec))
        test::set_env("TMPDIR", "/dev/shm", false);
}

TEST(Monkey, AMillionRandomKeysBreakNothing) {
    prefermemoryfolder();
    TempFolder folder;
    writecontent(folder);
    const long keys = keycount();
    MonkeyPlatform platform(folder.path(), seed(), keys);
    auto game = std::make_unique<Game>(platform);
    Game& g = *game;
    platform.monkey.check = [&] { return brokeninvariant(g); };
    platform.monkey.inreport = [&] {
        return g.menu.currentmenu == menu::report || g.menu.currentmenu == menu::totalreport;
    };
    platform.monkey.inlist = [&] { return g.menu.overlay.kind != overlay::none; };
    form_load(g);
    ASSERT_EQ(g.units.unitcount, 7);

    long episodes = 1, turns = 0, stores = 0, reports = 0, battles = 0, lists = 0;
    int lastturn = 0;
    Event e;
    while (platform.monkey.left() > 0 && platform.monkey.broken.empty()) {
        if (g.shell.quitting) {
            // "Exit the game" ends an episode; the monkey sits down at the same game again.
            g.shell.quitting = false;
            platform.ev.quit_called = false;
            ++episodes;
        }
        if (!platform.monkey.wait(e, -1)) break;
        dispatch(g, e);
        if (g.bf.turn != lastturn) {
            ++turns;
            lastturn = g.bf.turn;
        }
        stores += g.menu.currentmenu == menu::store;
        reports += g.menu.currentmenu == menu::report || g.menu.currentmenu == menu::totalreport;
        battles += g.menu.currentmenu == menu::none;
        lists += g.menu.overlay.kind != overlay::none;
        if (platform.transcript.size() > 4096) {
            platform.transcript.erase(platform.transcript.begin(), platform.transcript.end() - 16);
        }
    }
    if (platform.monkey.broken.empty()) platform.monkey.broken = brokeninvariant(g);
    std::string lastkeys;
    for (const auto& k : platform.monkey.recent) lastkeys += k + " ";
    lastkeys += "; last heard:";
    const auto& heard = platform.transcript;
    for (size_t i = heard.size() > 8 ? heard.size() - 8 : 0; i < heard.size(); ++i) lastkeys += "\n  " + heard[i];
    EXPECT_EQ(platform.monkey.broken, "")
        << "after " << keys - platform.monkey.left() << " keys; last keys " << lastkeys;
    EXPECT_EQ(platform.monkey.left(), 0) << "the game stopped waiting for keys";
    EXPECT_TRUE(platform.fenced.outside.empty()) << platform.fenced.outside.front();
    // The run must have been everywhere, or it proves little.
    EXPECT_GT(episodes, 1);
    EXPECT_GT(turns, 10);
    EXPECT_GT(stores, 0);
    EXPECT_GT(reports, 0);
    EXPECT_GT(battles, 0);
    EXPECT_GT(lists, 0) << "the help and the sound gallery were never opened";
    std::printf(
        "%ld keys, %ld episodes, %ld turns, %ld store keys, %ld report keys, %ld battlefield keys, "
        "%ld keys in the help or the gallery\n",
        keys - platform.monkey.left(), episodes, turns, stores, reports, battles, lists);
}

}  // namespace
}  // namespace gm::test
