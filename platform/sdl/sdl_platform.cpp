// Placeholder until the SDL back end is written.
#include "platform/real.h"

namespace gm {
std::unique_ptr<Platform> make_real_platform(std::string& error) {
    error = "not built yet";
    return nullptr;
}
}  // namespace gm
