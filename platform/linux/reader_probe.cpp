// The desktop's screen-reader setting and the process list, read without ever holding the game up for
// long: the setting comes from a child process that is given a second at most.
#include "platform/linux/reader_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

namespace gm {

namespace {

constexpr int kSettingBoundMs = 1000;
constexpr std::size_t kMostRead = 4096;  // a process's name and command line are short; more is not looked at

bool alldigits(const char* s) {
    if (!*s) return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}

std::string readsome(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string out(kMostRead, '\0');
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

std::string basename_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string first_line_of(const std::vector<std::string>& command, int bound_ms) {
    if (command.empty()) return {};
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return {};
    }
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
    auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    };
    // Everything it writes, up to its end or the bound; only the first line counts.
    while (text.size() < kMostRead && left() > 0) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left())) <= 0) break;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && left() > 0) usleep(2000);
    if (ended != child) {
        kill(child, SIGKILL);  // it had its time
        waitpid(child, &status, 0);
        return {};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return text.substr(0, text.find('\n'));
}

bool orca_runs(const std::string& proc) {
    DIR* d = opendir(proc.c_str());
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        if (!alldigits(e->d_name)) continue;
        const std::string dir = proc + "/" + e->d_name;
        std::string comm = readsome(dir + "/comm");
        while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0')) comm.pop_back();
        if (comm == "orca") {
            found = true;
            break;
        }
        // Orca is a script: its interpreter runs with the script's path as an argument.
        const std::string cmdline = readsome(dir + "/cmdline");
        for (std::size_t at = 0; at < cmdline.size() && !found; at = cmdline.find('\0', at) + 1) {
            const std::string arg = cmdline.substr(at, cmdline.find('\0', at) - at);
            if (basename_of(arg) == "orca") found = true;
            if (cmdline.find('\0', at) == std::string::npos) break;
        }
        if (found) break;
    }
    closedir(d);
    return found;
}

bool linux_screen_reader_running() {
    if (orca_runs("/proc")) return true;
    return first_line_of({"gsettings", "get", "org.gnome.desktop.a11y.applications", "screen-reader-enabled"},
                         kSettingBoundMs) == "true";
}

}  // namespace gm
