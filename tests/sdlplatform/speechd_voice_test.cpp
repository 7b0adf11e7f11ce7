// The speech-dispatcher voice when no daemon can be reached: no voice, and a reason a player can hear.
#include "platform/speechd/speechd_voice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fake/fake.h"

namespace gm {
namespace {

// Points the library at a socket nobody listens on and lets its attempt to start a daemon fail.
class NoDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        save("SPEECHD_ADDRESS");
        save("SPEECHD_CMD");
        ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + dir.path() + "/nobody.sock").c_str(), 1);
        ::setenv("SPEECHD_CMD", "/bin/false", 1);
    }
    void TearDown() override {
        for (auto& [name, value] : saved) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    void save(const char* name) {
        const char* v = std::getenv(name);
        saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    TempFolder dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(NoDaemon, NoVoiceAndAReadableReason) {
    std::string error;
    std::unique_ptr<Voice> v = make_speechd_voice(error);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(error.rfind("The speech daemon (speech-dispatcher) could not be reached", 0), 0u) << error;
    EXPECT_NE(error.find("nobody.sock"), std::string::npos) << error;  // says where it looked
    EXPECT_EQ(error.back(), '.') << error;
    EXPECT_EQ(error.find(":."), std::string::npos) << error;
}

}  // namespace
}  // namespace gm
