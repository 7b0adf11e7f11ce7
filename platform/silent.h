// Sound services that refuse every request: the stand-ins for a sound output that could not be made,
// and for programs (the content checker) that play nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace gm {

class SilentMedia : public MediaChannels {
public:
    bool open(int, const std::string&) override { return false; }
    bool play(int) override { return false; }
    bool stop(int) override { return false; }
    std::optional<double> position(int) override { return std::nullopt; }
    std::optional<double> duration(int) override { return std::nullopt; }
};

class SilentSounds : public SoundBuffers {
public:
    std::vector<std::string> devices() override { return {}; }
    bool open_device(int, std::string& error) override {
        error = "No sound output is available.";
        return false;
    }
    bool load(int, const std::string&) override { return false; }
    bool play(int, bool) override { return false; }
    int status(int) override { return kNoStatus; }
};

}  // namespace gm
