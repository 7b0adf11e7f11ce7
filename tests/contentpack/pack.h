// Helpers of the content pack tests: the shipped pack in a program folder, and the checker's run.
#pragma once

#include <sys/wait.h>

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
    std::string program = std::string(GM_GAME_DIR) + "/grindlemoor-check";
    if (!std::filesystem::exists(program)) {
        run.output = program + " is not built";
        return run;
    }
    std::string command = "'" + program + "' '" + programfolder + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    int raw = pclose(pipe);
    if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    return run;
}

}  // namespace gm::test
