// A platform with the system's real files and nothing else: for tools that read content without a window.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/roots.h"

namespace gm {

// Files are the real file back end on those roots; the window, sound and speech refuse or ignore
// every request, and no event ever comes.
std::unique_ptr<Platform> make_headless_platform(const FileRoots& roots);

}  // namespace gm
