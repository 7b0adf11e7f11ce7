// The steady clock in microseconds that event stamps and Clock::microseconds share.
#pragma once

#include <chrono>

namespace gm {

inline long long steady_microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace gm
