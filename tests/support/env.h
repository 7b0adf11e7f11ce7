// Environment variables set from tests in the same way on every system.
#pragma once

#include <cstdlib>

namespace gm::test {

inline void set_env(const char* name, const char* value, bool overwrite = true) {
    if (!overwrite && std::getenv(name)) return;
#ifdef _WIN32
    _putenv_s(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

}  // namespace gm::test
