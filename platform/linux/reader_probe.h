// Whether a screen reader runs on this desktop: the desktop's own setting, or a running Orca.
#pragma once

#include <string>
#include <vector>

namespace gm {

// True when the desktop says its screen reader is on, or an Orca process runs.
bool linux_screen_reader_running();

// The parts, for tests. The command's first line of output within `bound_ms` ("true" or "false");
// empty when it cannot be run, fails, or does not answer in time (it is then stopped).
std::string first_line_of(const std::vector<std::string>& command, int bound_ms);
// Whether a process listed under `proc` (a /proc of the system) is Orca, by its name or its script.
bool orca_runs(const std::string& proc);

}  // namespace gm
