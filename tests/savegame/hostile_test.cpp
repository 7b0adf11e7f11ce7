// Saved games and settings files that are no files of ours: pipes, devices, links and huge files in
// their place. The game reads only regular files within their bounds, and every file it writes anew
// is a new file of its own, whatever stands at the name. (POSIX pipes, devices and links: the Windows
// side of the same reads and writes is platform/windows/disk.cpp.)
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "audio/audio.h"
#include "savegame/layout.h"
#include "savegame/savegame.h"
#include "shell/shell.h"
#include "tests/support/fixture.h"
#include "ui/ui.h"

namespace gm {
namespace {

namespace fs = std::filesystem;

const char* const kLoaded = "Game loaded.";
const char* const kSaved = "Game saved.";
const char* const kLoadError = "Error while loading saved game.";
const std::string kFixture = std::string(GM_SOURCE_DIR) + "/tests/savegame/fixtures/small.sav";

std::string bytesof(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A pipe that nobody writes: a reader that opens it the ordinary way waits for ever. Should the game
// do so, a writer comes after a while and lets it go, so the test fails instead of hanging.
class UnwrittenPipe {
public:
    explicit UnwrittenPipe(const std::string& path) : path_(path) {
        made_ = ::mkfifo(path.c_str(), 0600) == 0;
        rescue_ = std::thread([this] {
            for (int i = 0; i < 100 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (done_) return;
            int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                needed_ = true;
                ::close(fd);
            }
        });
    }
    ~UnwrittenPipe() {
        done_ = true;
        rescue_.join();
    }
    bool made() const { return made_; }
    bool needed() const { return needed_; }  // the game waited on the pipe until the writer came

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> done_{false}, needed_{false};
    std::thread rescue_;
};

struct Hostile : ::testing::Test, test::GameFixture {
    Hostile() {
        give_voice();
        g.menu.currentmenu = 1;
        fs::create_directories(saves());
    }
    std::string saves() const { return folder.path() + "/saves"; }
    std::string at(const std::string& name) const { return saves() + "/" + name; }
};

// A save that is no regular file is refused at once with the usual message, and so is one beyond the
// bound: nothing is read of it, the game in progress stays, and no exception escapes.
TEST_F(Hostile, ASaveThatIsNoRegularFileOrTooLargeIsRefused) {
    fs::copy_file(kFixture, at("good"));
    loadgame(g, at("good"));
    ASSERT_EQ(last_spoken(), kLoaded);
    const int turn = g.bf.turn;

    {
        UnwrittenPipe pipe(at("pipe"));
        ASSERT_TRUE(pipe.made());
        loadgame(g, at("pipe"));
        EXPECT_FALSE(pipe.needed()) << "the game waited on a pipe";
        EXPECT_EQ(last_spoken(), kLoadError);
    }
    fs::create_symlink("/dev/zero", at("zeros"));  // endless: read whole, it fills the memory
    loadgame(g, at("zeros"));
    EXPECT_EQ(last_spoken(), kLoadError);

    // A file one byte beyond the bound: a good save with a note after it, which alone would load.
    fs::copy_file(kFixture, at("huge"));
    fs::resize_file(at("huge"), kMaxSaveBytes + 1);
    loadgame(g, at("huge"));
    EXPECT_EQ(last_spoken(), kLoadError);
    fs::resize_file(at("huge"), fs::file_size(kFixture) + 1000);
    loadgame(g, at("huge"));
    EXPECT_EQ(last_spoken(), kLoaded);
    EXPECT_EQ(g.bf.turn, turn);
}

// The chooser offers the saved games that are files: no pipe, no device, no link to either.
TEST_F(Hostile, TheChooserListsOnlyRegularFiles) {
    fs::copy_file(kFixture, at("good"));
    fs::create_symlink(at("good"), at("linked"));
    UnwrittenPipe pipe(at("pipe"));
    ASSERT_TRUE(pipe.made());
    fs::create_symlink("/dev/zero", at("zeros"));
    fs::create_symlink(at("nowhere"), at("dangling"));
    fake.ev.script(key_event(vk::escape));
    choosefile(g, saves(), false);
    ASSERT_FALSE(spoken().empty());
    EXPECT_EQ(spoken().front().rfind("Choose a file.  2 saved games.  ", 0), 0u) << spoken().front();
}

// A link where the temporary file of a save or of a settings file goes is removed, not written
// through: the file it points to outside stays as it was, and the file saved is a file of our own.
TEST_F(Hostile, ATemporaryFileIsAlwaysANewFileOfOurOwn) {
    TempFolder outside;
    outside.write("precious", "not the game's\r\n");
    const std::string precious = outside.path() + "/precious";
    fs::copy_file(kFixture, at("good"));
    loadgame(g, at("good"));
    ASSERT_EQ(last_spoken(), kLoaded);

    struct Case {
        const char* what;
        std::string temporary, target;
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"a save", at("slot.saving"), at("slot"),
         [&] {
             savegame(g, at("slot"));
             return last_spoken() == kSaved;
         }},
        {"options.ini", folder.path() + "/options.ini.new", folder.path() + "/options.ini",
         [&] { return saveoptions(g); }},
        {"progress.ini", folder.path() + "/progress.ini.new", folder.path() + "/progress.ini",
         [&] { return saveprogress(g); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(c.temporary);
        fs::create_symlink(precious, c.temporary);
        EXPECT_TRUE(c.write());
        EXPECT_EQ(outside.read("precious"), "not the game's\r\n");
        EXPECT_FALSE(fs::is_symlink(c.target));
        EXPECT_TRUE(fs::is_regular_file(c.target));
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.temporary)));
    }
    EXPECT_EQ(bytesof(at("slot")).rfind("0.8 beta\r\nFord\r\nTwo lanes.\r\n", 0), 0u);
    loadgame(g, at("slot"));
    EXPECT_EQ(last_spoken(), kLoaded);
}

// The settings files are a few short lines: a larger file is damage, never read whole, and no pipe
// or device is read at all.
TEST_F(Hostile, SettingsFilesAreReadBoundedAndOnlyAsFiles) {
    const std::string volumes = folder.path() + "/volume.ini", progress = folder.path() + "/progress.ini",
                      options = folder.path() + "/options.ini";
    // The volumes a start with no settings at all gives.
    loadoptions(g);
    const int effects = g.audio.effectsvolume, music = g.audio.musicvolume;
    auto padded = [](const std::string& path, const std::string& start, std::uintmax_t size) {
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << start;
        fs::resize_file(path, size);
    };
    // Within the bound the values count, as always.
    padded(volumes, " 40 \r\n 60 \r\n", 4000);
    loadoptions(g);  // an older version's volume.ini, read while options.ini is not there
    EXPECT_EQ(g.audio.effectsvolume, 40);
    EXPECT_EQ(g.audio.musicvolume, 60);
    padded(progress, " 1 \r\n 3 \r\n", 4000);
    loadprogress(g);
    EXPECT_EQ(g.speech.speechmode, speechmode::title);
    EXPECT_EQ(g.speech.sapirate, 3);

    // Beyond it (here a gigabyte the disk does not hold) the file is damage: the volumes' defaults, and
    // a failed start-up step for progress.ini, values unchanged.
    padded(volumes, " 40 \r\n 60 \r\n", std::uintmax_t{1} << 30);
    loadoptions(g);
    EXPECT_EQ(g.audio.effectsvolume, effects);
    EXPECT_EQ(g.audio.musicvolume, music);
    padded(options, "effects=40\r\nmusic=60\r\n", 4000);
    loadoptions(g);
    EXPECT_EQ(g.audio.effectsvolume, 40);
    EXPECT_EQ(g.audio.musicvolume, 60);
    padded(options, "effects=40\r\nmusic=60\r\n", std::uintmax_t{1} << 30);
    loadoptions(g);
    EXPECT_EQ(g.audio.effectsvolume, effects);
    EXPECT_EQ(g.audio.musicvolume, music);
    fs::remove(options);
    padded(progress, " 2 \r\n 5 \r\n", std::uintmax_t{1} << 30);
    EXPECT_THROW(loadprogress(g), std::runtime_error);
    EXPECT_EQ(g.speech.speechmode, speechmode::title);
    EXPECT_EQ(g.speech.sapirate, 3);

    for (const std::string& path : {volumes, progress}) fs::remove(path);
    fs::create_symlink("/dev/zero", volumes);
    fs::create_symlink("/dev/zero", progress);
    loadoptions(g);
    EXPECT_EQ(g.audio.effectsvolume, effects);
    fs::create_symlink("/dev/zero", options);
    loadoptions(g);
    EXPECT_EQ(g.audio.effectsvolume, effects);
    loadprogress(g);  // as good as no file: the values stay
    EXPECT_EQ(g.speech.speechmode, speechmode::title);
}

}  // namespace
}  // namespace gm
#endif  // _WIN32
