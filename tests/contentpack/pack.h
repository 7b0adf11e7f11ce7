// Helpers of the content pack tests: the shipped pack in a program folder, and the checker's run.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <filesystem>
#include <string>

namespace gm::test {

// The shipped data folder laid out as a program folder, as the build copies it beside the executable.
inline void copypack(const std::string& programfolder) {
    std::filesystem::copy(std::string(GM_SOURCE_DIR) + "/data", programfolder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Subfolders of `folder` that hold a file of that name (exact spelling, as the pack writes it).
inline int foldersholding(const std::string& folder, const std::string& file) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_directory() && std::filesystem::exists(e.path() / file)) ++n;
    return n;
}

struct CheckRun {
    int status = -1;  // the exit status; -1 when the program did not run
    std::string output;
};

// Runs the built grindlemoor-check on a program folder.
inline CheckRun runcheck(const std::string& programfolder) {
    CheckRun run;
#ifdef _WIN32
    std::string program = std::string(GM_GAME_DIR) + "/grindlemoor-check.exe";
    // cmd.exe takes the whole line in one more pair of quotes.
    std::string command = "\"\"" + program + "\" \"" + programfolder + "\" 2>&1\"";
#else
    std::string program = std::string(GM_GAME_DIR) + "/grindlemoor-check";
    std::string command = "'" + program + "' '" + programfolder + "' 2>&1";
#endif
    if (!std::filesystem::exists(program)) {
        run.output = program + " is not built";
        return run;
    }
#ifdef _WIN32
    FILE* pipe = _popen(command.c_str(), "rb");
#else
    FILE* pipe = popen(command.c_str(), "r");
#endif
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
#ifdef _WIN32
    run.status = _pclose(pipe);  // the program's own exit status
#else
    int raw = pclose(pipe);
    if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
#endif
    return run;
}

}  // namespace gm::test
