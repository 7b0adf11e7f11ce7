// Where the files go: the choice between the program folder and the player's folder, the XDG rules,
// and the player's folder made on the first write into it.
#include "platform/roots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/fake/fake.h"
#include "platform/posix/files.h"

namespace gm {
namespace {

namespace fs = std::filesystem;

TEST(Roots, TheProgramFolderKeepsEverythingOnlyWhenItHoldsTheContentAndCanBeWritten) {
    struct Case {
        const char* what;
        RootFacts facts;
        FileRoots roots;
    };
    const std::string prog = "/opt/gm", data = "/usr/share/grindlemoor", player = "/home/p/.local/share/grindlemoor";
    const Case cases[] = {
        {"build folder or unpacked archive", {prog, true, true, data, player}, {{prog}, prog}},
        {"installed", {"/usr/bin", false, false, data, player}, {{data, player}, player}},
        {"installed, run by root", {"/usr/bin", false, true, data, player}, {{data, player}, player}},
        {"read-only unpacked archive", {prog, true, false, data, player}, {{prog, player}, player}},
        {"installed, no home", {"/usr/bin", false, false, data, ""}, {{data}, "/usr/bin"}},
        {"no content anywhere", {prog, false, true, "", player}, {{prog, player}, player}},
        {"zip without a player folder", {prog, true, true, "", ""}, {{prog}, prog}},
    };
    for (const Case& c : cases) {
        FileRoots r = choose_roots(c.facts);
        EXPECT_EQ(r.content, c.roots.content) << c.what;
        EXPECT_EQ(r.writable, c.roots.writable) << c.what;
    }
}

TEST(Roots, PlayerFolderFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/grindlemoor"},
        {"/data/me/", "/home/me", "/data/me/grindlemoor"},
        {nullptr, "/home/me", "/home/me/.local/share/grindlemoor"},
        {"", "/home/me/", "/home/me/.local/share/grindlemoor"},
        {"relative/data", "/home/me", "/home/me/.local/share/grindlemoor"},  // a relative one is ignored
        {nullptr, "/", "/.local/share/grindlemoor"},
        {"/", nullptr, "/grindlemoor"},
        {nullptr, nullptr, ""},
        {nullptr, "not/absolute", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xdg_player_folder(c.xdg, c.home), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(Roots, TheLogLineNamesEachFolder) {
    EXPECT_EQ(describe_roots({{"/g"}, "/g"}), "Files: everything in /g");
    EXPECT_EQ(describe_roots({{"/usr/share/grindlemoor", "/h/gm"}, "/h/gm"}),
              "Files: content from /usr/share/grindlemoor, then /h/gm; player files in /h/gm");
}

#ifndef _WIN32  // an installed layout under a prefix is Linux's; the Windows program keeps all in its folder
// Sets an environment variable for the length of a test and puts the old value back.
class Env {
public:
    Env(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~Env() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The folders as an installation lays them out under a prefix, and as a build folder does.
TEST(Roots, TheRealLayoutIsRecognised) {
    TempFolder t;
    t.write("prefix/bin/grindlemoor", "");
    t.write("prefix/share/grindlemoor/Units/Pikeman/unit.txt", "");
    t.write("build/game/Units/Pikeman/unit.txt", "");
    Env xdg("XDG_DATA_HOME", t.path() + "/home/.local/share");
    const std::string player = t.path() + "/home/.local/share/grindlemoor";

    FileRoots installed = posix_file_roots(t.path() + "/prefix/bin", "../share/grindlemoor");
    EXPECT_EQ(installed.content, (std::vector<std::string>{t.path() + "/prefix/share/grindlemoor", player}));
    EXPECT_EQ(installed.writable, player);

    FileRoots build = posix_file_roots(t.path() + "/build/game", "../share/grindlemoor");
    EXPECT_EQ(build.content, std::vector<std::string>{t.path() + "/build/game"});
    EXPECT_EQ(build.writable, t.path() + "/build/game");

    if (::geteuid() != 0) {  // root writes anywhere: a read-only folder cannot be shown to it
        ::chmod((t.path() + "/build/game").c_str(), 0555);
        FileRoots readonly = posix_file_roots(t.path() + "/build/game", "../share/grindlemoor");
        ::chmod((t.path() + "/build/game").c_str(), 0755);
        EXPECT_EQ(readonly.content, (std::vector<std::string>{t.path() + "/build/game", player}));
        EXPECT_EQ(readonly.writable, player);
    }
}
#endif

// A fresh account has no ~/.local/share: the player's folder and its parents appear with the first
// write into it, and not before; nothing outside it is made.
TEST(Roots, ThePlayerFolderIsMadeOnTheFirstWriteIntoIt) {
    struct Case {
        const char* what;
        std::function<bool(PosixFiles&, const std::string& folder)> write;
    };
    const Case cases[] = {
        {"log line", [](PosixFiles& f, const std::string& w) { return f.append_lines(w + "\\debuglog.txt", {"x"}); }},
        {"settings", [](PosixFiles& f, const std::string& w) { return f.write_lines(w + "\\progress.ini", {" 0 "}); }},
        {"saves folder", [](PosixFiles& f, const std::string& w) { return f.make_folder(w + "\\saves\\"); }},
    };
    for (const Case& c : cases) {
        TempFolder t;
        t.write("share/Units/readme", "");
        const std::string player = t.path() + "/home/.local/share/grindlemoor";
        PosixFiles files(FileRoots{{t.path() + "/share", player}, player});
        EXPECT_FALSE(files.make_folder(t.path() + "/elsewhere/deeper")) << c.what;
        EXPECT_FALSE(fs::exists(t.path() + "/home")) << c.what << ": made before it was needed";
        EXPECT_TRUE(c.write(files, files.writable_folder())) << c.what;
        EXPECT_TRUE(fs::is_directory(player)) << c.what;
        EXPECT_FALSE(fs::exists(t.path() + "/elsewhere")) << c.what;
    }
}

}  // namespace
}  // namespace gm
