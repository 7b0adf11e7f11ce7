// Running a piece of game code so that its failure stays local, as the game's failure rules require.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace gm {

// Runs f; a failure inside is dropped and the caller goes on with its next step.
template <typename F>
void quietly(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (...) {
    }
}

// Runs f; the description of a failure comes back (empty when f succeeded).
template <typename F>
std::string failureof(F&& f) {
    try {
        std::forward<F>(f)();
        return {};
    } catch (const std::exception& e) {
        std::string what = e.what();
        return what.empty() ? std::string("Unknown error") : what;
    } catch (...) {
        return "Unknown error";
    }
}

}  // namespace gm
