// A game on the fake platform in a fresh temporary program folder, for tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/whole.h"
#include "platform/fake/fake.h"

namespace gm::test {

struct GameFixture {
    TempFolder folder;
    FakePlatform fake{folder.path()};
    std::unique_ptr<Game> game = std::make_unique<Game>(fake);
    Game& g = *game;

    // Texts spoken by the voice, in order.
    std::vector<std::string> spoken() const { return fake.lines("say: "); }
    std::string last_spoken() const {
        auto s = spoken();
        return s.empty() ? std::string() : s.back();
    }
    // A speech voice as start-up would leave it, without running start-up.
    void give_voice() {
        std::string err;
        g.speech.sapivoice = fake.create_voice(err);
    }
};

}  // namespace gm::test
