// The speech-dispatcher voice against daemons that cannot be reached, never answer, answer late or
// stop answering: the voice's calls return at once, its requests go out in order, and it gives up and
// comes back as a player needs.
#include "platform/speechd/speechd_voice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/fake/fake.h"
#include "platform/fake/fake_speechd.h"

namespace gm {
namespace {

using namespace std::chrono_literals;

// The library is pointed at a private socket, and its attempt to start a daemon fails at once.
class SpeechdVoice : public ::testing::Test {
protected:
    void SetUp() override {
        save("SPEECHD_ADDRESS");
        save("SPEECHD_CMD");
        ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket()).c_str(), 1);
        ::setenv("SPEECHD_CMD", "/bin/false", 1);
    }
    void TearDown() override {
        for (auto& [name, value] : saved) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    void save(const char* name) {
        const char* v = std::getenv(name);
        saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::string socket() const { return dir.path() + "/daemon.sock"; }

    // The state the voice settles on (it must settle: the hang guard ends the wait otherwise).
    static Voice::State settled(Voice& v, std::string& reason) {
        auto until = std::chrono::steady_clock::now() + kHangGuard;
        Voice::State s;
        while ((s = v.state(reason)) == Voice::State::busy && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        return s;
    }

    // A voice on the daemon at socket(), settled ready; null, the failure recorded, otherwise.
    static std::unique_ptr<Voice> ready_voice() {
        std::string error;
        std::unique_ptr<Voice> v = make_speechd_voice_within(error, 10s);
        if (!v) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        std::string reason;
        if (settled(*v, reason) != Voice::State::ready) {
            ADD_FAILURE() << "the voice is not ready: " << reason;
            return nullptr;
        }
        return v;
    }

    // The lines of one connection, without the connection's number.
    static std::vector<std::string> of(const std::vector<std::string>& lines, int connection) {
        std::vector<std::string> out;
        const std::string prefix = std::to_string(connection) + ": ";
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
        return out;
    }

    TempFolder dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(SpeechdVoice, NoDaemonFailsWithAReadableReason) {
    std::string error;
    std::unique_ptr<Voice> v = make_speechd_voice({}, error);
    ASSERT_NE(v, nullptr) << error;
    std::string reason;
    EXPECT_EQ(settled(*v, reason), Voice::State::failed);
    EXPECT_EQ(reason.rfind("The speech daemon (speech-dispatcher) could not be reached", 0), 0u) << reason;
    EXPECT_NE(reason.find("daemon.sock"), std::string::npos) << reason;  // says where it looked
    EXPECT_EQ(reason.back(), '.') << reason;
    EXPECT_EQ(reason.find(":."), std::string::npos) << reason;
    EXPECT_FALSE(v->speak("nobody hears this", true));
}

// A daemon that takes the connection and never says a word: every call returns while it is silent,
// the voice gives up after its bound, and it can be let go while its thread still waits for the greeting.
TEST_F(SpeechdVoice, ADaemonThatNeverAnswersIsAFailedVoice) {
    FakeDaemon daemon(socket(), [](int, const std::string&) { return Reply::never; });
    ASSERT_TRUE(daemon.listening());
    std::string error;
    std::unique_ptr<Voice> v = make_speechd_voice_within(error, 200ms);
    ASSERT_NE(v, nullptr) << error;
    EXPECT_TRUE(v->set_rate(5));
    EXPECT_TRUE(v->speak("said into the silence", true));
    EXPECT_FALSE(v->set_rate(11));  // refused at once, as before
    std::string reason;
    EXPECT_EQ(settled(*v, reason), Voice::State::failed);
    EXPECT_EQ(reason, "The speech daemon (speech-dispatcher) did not answer within 200 milliseconds.");
    EXPECT_TRUE(daemon.got("0: SET SELF CLIENT_NAME"));  // it was the greeting the voice waited for
    v.reset();                                           // must not wait for the greeting that never comes
}

// While the daemon is busy with one text, the game goes on handing requests over: they go out in
// their order, except text that a later purging text replaces before it could go out.
TEST_F(SpeechdVoice, RequestsKeepTheirOrderAndAPurgeDropsOlderText) {
    std::atomic<bool> busy{true};
    FakeDaemon daemon(socket(), [&](int, const std::string& line) {
        return line == "SPEAK" && busy.exchange(false) ? Reply::hold : Reply::answer;
    });
    ASSERT_TRUE(daemon.listening());
    std::unique_ptr<Voice> v = ready_voice();
    ASSERT_NE(v, nullptr);
    std::string reason;

    EXPECT_TRUE(v->speak("one", true));
    ASSERT_TRUE(daemon.got("0: speak"));  // the daemon now sits on "one"
    EXPECT_TRUE(v->speak("two", true));
    EXPECT_TRUE(v->speak("three", true));
    EXPECT_TRUE(v->set_rate(2));
    EXPECT_TRUE(v->set_rate(3));
    EXPECT_TRUE(v->speak("four", false));
    EXPECT_EQ(v->state(reason), Voice::State::busy);
    daemon.release();
    ASSERT_TRUE(daemon.got("0: four"));
    ASSERT_TRUE(daemon.got_lines(16));  // the greeting, and the fifteen lines expected below

    // What went out after the greeting, one request a row.
    const std::vector<std::vector<std::string>> expected = {
        {"CANCEL SELF", "SET SELF PRIORITY TEXT", "speak", "one", "."},    // the text the daemon sat on
        {"CANCEL SELF", "SET SELF PRIORITY TEXT", "speak", "three", "."},  // "two" never went out
        {"SET SELF RATE 30"},                                              // only the last of two rates
        {"SET SELF PRIORITY TEXT", "speak", "four", "."},                  // no purge, no cancel
    };
    std::vector<std::string> flat;
    for (const auto& row : expected) flat.insert(flat.end(), row.begin(), row.end());
    auto lines = of(daemon.lines(), 0);
    lines.erase(lines.begin());  // the greeting
    EXPECT_EQ(lines, flat);
    EXPECT_EQ(settled(*v, reason), Voice::State::ready) << reason;
}

// A purging text costs no round trip before the daemon has it: the cancel, the priority, SPEAK and the
// text go out together, and the replies are read after. Text with a line of its own that starts with a
// dot keeps it.
TEST_F(SpeechdVoice, ACancelAndItsTextTakeOneRoundTrip) {
    FakeDaemon daemon(socket(), [](int, const std::string&) { return Reply::answer; });
    ASSERT_TRUE(daemon.listening());
    std::unique_ptr<Voice> v = ready_voice();
    ASSERT_NE(v, nullptr);
    std::string reason;
    daemon.forget();
    EXPECT_TRUE(v->speak("North, spot 1.\n.5 health", true));
    ASSERT_TRUE(daemon.got_text("."));  // the closing dot, not the doubled one before it
    auto cancel = daemon.replies_before("0: CANCEL SELF");
    ASSERT_TRUE(cancel);
    EXPECT_EQ(daemon.replies_before("0: SET SELF PRIORITY TEXT"), *cancel);
    EXPECT_EQ(daemon.replies_before("0: speak"), *cancel) << "sent without waiting for the cancel's reply";
    EXPECT_EQ(daemon.replies_before("0: North, spot 1."), *cancel) << "the text without waiting for SPEAK's go-ahead";
    EXPECT_EQ(of(daemon.lines(), 0), (std::vector<std::string>{"CANCEL SELF", "SET SELF PRIORITY TEXT", "speak",
                                                               "North, spot 1.", "..5 health", "."}));
    EXPECT_EQ(settled(*v, reason), Voice::State::ready) << reason;
    EXPECT_TRUE(v->set_rate(3));  // the library's own requests still find the connection in step
    EXPECT_TRUE(v->speak("after", false));
    ASSERT_TRUE(daemon.got_text("after"));
    EXPECT_TRUE(daemon.got("0: SET SELF RATE 30"));
    EXPECT_EQ(settled(*v, reason), Voice::State::ready) << reason;
}

// A text longer than the socket takes at once: what the game's thread could not write, the voice's
// thread writes after it, so the daemon gets the request whole and once.
TEST_F(SpeechdVoice, ATextLongerThanTheSocketTakesArrivesWhole) {
    FakeDaemon daemon(socket(), [](int, const std::string&) { return Reply::answer; });
    ASSERT_TRUE(daemon.listening());
    std::unique_ptr<Voice> v = ready_voice();
    ASSERT_NE(v, nullptr);
    std::string reason;
    daemon.forget();
    std::string text;
    for (int i = 0; text.size() < (4u << 20); ++i) text += "word " + std::to_string(i) + " ";
    EXPECT_TRUE(v->speak(text, true));
    EXPECT_TRUE(v->speak("after", false));
    ASSERT_TRUE(daemon.got_text("after"));
    ASSERT_TRUE(daemon.got_lines(9));  // the closing dot may come a moment after the text
    EXPECT_EQ(of(daemon.lines(), 0), (std::vector<std::string>{"CANCEL SELF", "SET SELF PRIORITY TEXT", "speak", text,
                                                               ".", "SET SELF PRIORITY TEXT", "speak", "after", "."}));
    EXPECT_EQ(settled(*v, reason), Voice::State::ready) << reason;
}

// A daemon that takes every request but a text: the voice counts as failed while it waits, keeps
// taking the game's requests, and is ready again once a text gets through.
TEST_F(SpeechdVoice, AVoiceFailsWhileNoTextGetsThroughAndComesBack) {
    std::atomic<bool> speaking{false};
    // A connection that took a text's SPEAK while no text gets through hears nothing more, the text
    // sent along with it included; a later connection is answered once texts get through again.
    std::atomic<int> stuck{-1};
    FakeDaemon daemon(socket(), [&](int connection, const std::string& line) {
        if (line == "SPEAK" && !speaking) stuck = std::max(stuck.load(), connection);
        return connection <= stuck ? Reply::never : Reply::answer;
    });
    ASSERT_TRUE(daemon.listening());
    std::string error;
    std::unique_ptr<Voice> v = make_speechd_voice_within(error, 1s);
    ASSERT_NE(v, nullptr) << error;
    std::string reason;
    ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;
    EXPECT_TRUE(v->speak("lost", true));
    EXPECT_EQ(settled(*v, reason), Voice::State::failed);
    EXPECT_EQ(reason, "The speech daemon (speech-dispatcher) did not answer within 1 second.");
    speaking = true;
    EXPECT_TRUE(v->speak("back", true));
    ASSERT_TRUE(daemon.got_text("back"));
    EXPECT_EQ(settled(*v, reason), Voice::State::ready) << reason;
}

// A daemon that closes every connection at once is named for what it does, whether it does so from
// the start or after a game of speaking, and never as one that keeps silent.
TEST_F(SpeechdVoice, ADaemonThatClosesTheConnectionIsNamedSo) {
    for (bool from_the_start : {true, false}) {
        SCOPED_TRACE(from_the_start ? "from the start" : "after the first text");
        std::atomic<bool> closing{from_the_start};
        FakeDaemon daemon(socket(), [&](int, const std::string&) { return closing ? Reply::hang_up : Reply::answer; });
        ASSERT_TRUE(daemon.listening());
        std::string error;
        std::unique_ptr<Voice> v = make_speechd_voice_within(error, 10s);
        ASSERT_NE(v, nullptr) << error;
        std::string reason;
        if (!from_the_start) {
            ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;
            closing = true;
        }
        // (A daemon that closes the connection after greeting it is not known as such before a text.)
        settled(*v, reason);
        EXPECT_TRUE(v->speak("cut off", true));
        EXPECT_EQ(settled(*v, reason), Voice::State::failed);
        EXPECT_NE(reason.find("closed the connection"), std::string::npos) << reason;
        EXPECT_EQ(reason.find("did not answer"), std::string::npos) << reason;
        // Each new connection is taken and dropped again: every later text fails too, and the voice
        // says so straight after the call, as the game asks, so that the text goes to the title.
        for (int key = 0; key < 3; ++key) {
            SCOPED_TRACE(key);
            v->speak("text " + std::to_string(key), true);
            EXPECT_EQ(v->state(reason), Voice::State::failed);
            EXPECT_EQ(settled(*v, reason), Voice::State::failed);
        }
        ::unlink(socket().c_str());
    }
}

// A daemon that is gone for good, and cannot be started again: every text fails at once, and the
// voice says so at once, with each text, so that the game shows it in the title instead.
TEST_F(SpeechdVoice, ADaemonGoneForGoodFailsEveryTextAtOnce) {
    std::string error;
    std::unique_ptr<Voice> v;
    {
        FakeDaemon daemon(socket(), [](int, const std::string&) { return Reply::answer; });
        ASSERT_TRUE(daemon.listening());
        v = make_speechd_voice_within(error, 10s);
        ASSERT_NE(v, nullptr) << error;
        std::string reason;
        ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;
        EXPECT_TRUE(v->speak("heard", true));
        ASSERT_TRUE(daemon.got_text("heard"));
        ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;
    }
    ::unlink(socket().c_str());  // gone, and SPEECHD_CMD cannot start another
    std::string reason;
    EXPECT_TRUE(v->speak("first into the void", true));
    EXPECT_EQ(settled(*v, reason), Voice::State::failed);
    for (int key = 0; key < 15; ++key) {
        SCOPED_TRACE(key);
        v->speak("text " + std::to_string(key), true);
        EXPECT_EQ(v->state(reason), Voice::State::failed);  // straight after the call, as the game asks
        EXPECT_EQ(reason.rfind("The speech daemon (speech-dispatcher) ", 0), 0u) << reason;
    }
}

// A text that fails in the middle of a game is news the game hears of by itself, without a call of its
// own: the player who pressed one key must not wait for the next to have the text shown. So is the
// first text taken again.
TEST_F(SpeechdVoice, TheGameIsToldOfAFailedTextWithoutAskingAgain) {
    enum class Fault { gone, silent, hanging_up };
    for (Fault fault : {Fault::gone, Fault::silent, Fault::hanging_up}) {
        SCOPED_TRACE(static_cast<int>(fault));
        std::atomic<bool> faulty{false};
        auto daemon = std::make_unique<FakeDaemon>(socket(), [&](int, const std::string& line) {
            if (!faulty || line.rfind("SET SELF CLIENT_NAME", 0) == 0) return Reply::answer;
            return fault == Fault::silent ? Reply::never : Reply::hang_up;
        });
        ASSERT_TRUE(daemon->listening());
        std::atomic<int> told{0};
        std::string error;
        std::unique_ptr<Voice> v = make_speechd_voice_within(error, 300ms, [&] { ++told; });
        ASSERT_NE(v, nullptr) << error;
        std::string reason;
        ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;
        EXPECT_TRUE(v->speak("heard", true));
        ASSERT_TRUE(daemon->got_text("heard"));
        ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;

        if (fault == Fault::gone) {
            daemon.reset();
            ::unlink(socket().c_str());
        }
        faulty = true;
        told = 0;
        EXPECT_TRUE(v->speak("unheard", true));
        auto until = std::chrono::steady_clock::now() + kHangGuard;
        while (told == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        ASSERT_GT(told, 0) << "the voice never told the game its text failed";
        EXPECT_EQ(v->state(reason), Voice::State::failed);
        EXPECT_FALSE(reason.empty());

        if (fault == Fault::gone) continue;
        faulty = false;
        told = 0;
        EXPECT_TRUE(v->speak("heard again", true));
        ASSERT_TRUE(daemon->got_text("heard again"));
        until = std::chrono::steady_clock::now() + kHangGuard;
        while (told == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        EXPECT_GT(told, 0) << "the voice never told the game it speaks again";
        EXPECT_EQ(settled(*v, reason), Voice::State::ready) << reason;
        v.reset();
        daemon.reset();
        ::unlink(socket().c_str());
    }
}

// A daemon that stops answering in the middle of a game: the text waiting for it is not lost, it goes
// out on a new connection that has the voice's rate and volume.
TEST_F(SpeechdVoice, ADaemonThatStopsAnsweringIsLeftForANewConnection) {
    // From its first SPEAK on, the first connection hears nothing: the text sent along with it included.
    std::atomic<bool> stopped{false};
    FakeDaemon daemon(socket(), [&](int connection, const std::string& line) {
        if (connection == 0 && line == "SPEAK") stopped = true;
        return connection == 0 && stopped ? Reply::never : Reply::answer;
    });
    ASSERT_TRUE(daemon.listening());
    std::string error;
    std::unique_ptr<Voice> v = make_speechd_voice_within(error, 300ms);
    ASSERT_NE(v, nullptr) << error;
    std::string reason;
    ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;
    EXPECT_TRUE(v->set_rate(4));
    EXPECT_TRUE(v->set_volume(80));
    EXPECT_TRUE(v->speak("not lost", true));
    ASSERT_TRUE(daemon.got("1: not lost"));
    EXPECT_TRUE(v->speak("and after", true));
    ASSERT_TRUE(daemon.got("1: and after"));

    auto second = of(daemon.lines(), 1);
    auto at = [&](const std::string& l) { return std::ranges::find(second, l) - second.begin(); };
    EXPECT_LT(at("SET SELF RATE 40"), at("not lost"));
    EXPECT_LT(at("SET SELF VOLUME 60"), at("not lost"));
    // There it went out with its SPEAK, which the daemon never answered.
    EXPECT_EQ(of(daemon.lines(), 0).back(), ".");
    EXPECT_EQ(std::ranges::count(of(daemon.lines(), 0), "not lost"), 1);
}

}  // namespace
}  // namespace gm

namespace gm {
namespace {

// The player's choices: the daemon's lists (a name it should not have given left out), and each
// choice as its own request. A change of module, and the way back to the default voice, take a new
// connection, which is given everything else the voice had.
TEST_F(SpeechdVoice, TheDaemonsListsAndThePlayersChoices) {
    FakeDaemon daemon(socket(), [](int, const std::string&) { return Reply::answer; });
    ASSERT_TRUE(daemon.listening());
    daemon.offer({"espeak-ng", "dummy"}, {"English (America)\ten-US\tnone", "German\tde\tnone", "Bad\x07Name\tfr\tnone"});
    std::unique_ptr<Voice> v = ready_voice();
    ASSERT_NE(v, nullptr);
    std::string reason;
    EXPECT_TRUE(v->voices().empty());  // not asked yet
    auto listed = [&] {
        auto until = std::chrono::steady_clock::now() + kHangGuard;
        while (!v->choices_known() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        return v->choices_known();
    };
    EXPECT_TRUE(v->ask_choices());
    ASSERT_TRUE(listed());
    EXPECT_EQ(v->modules(), (std::vector<std::string>{"espeak-ng", "dummy"}));
    const auto voices = v->voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].name, "English (America)");
    EXPECT_EQ(voices[0].language, "en-US");
    EXPECT_EQ(voices[1].name, "German");
    // The lists come on a connection of their own: no text waits for a long list.
    EXPECT_TRUE(daemon.got("1: LIST SYNTHESIS_VOICES"));

    EXPECT_TRUE(v->has_pitch());
    EXPECT_FALSE(v->set_pitch(101));
    EXPECT_FALSE(v->set_voice("Bad\nName"));
    EXPECT_TRUE(v->set_voice("German"));
    EXPECT_TRUE(v->set_pitch(75));
    EXPECT_TRUE(v->set_rate(2));
    EXPECT_TRUE(v->speak("guten Tag", true));
    ASSERT_TRUE(daemon.got("0: guten Tag"));
    ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;
    auto first = of(daemon.lines(), 0);
    first.erase(first.begin());  // the greeting
    EXPECT_EQ(first, (std::vector<std::string>{"SET SELF SYNTHESIS_VOICE German", "SET SELF PITCH 50",
                                               "SET SELF RATE 20", "CANCEL SELF", "SET SELF PRIORITY TEXT",
                                               "speak", "guten Tag", "."}));

    // The connection that said a text, and what it was given.
    auto speaking = [&](const std::string& text) {
        for (const std::string& l : daemon.lines())
            if (l.ends_with(": " + text)) return of(daemon.lines(), std::stoi(l.substr(0, l.find(':'))));
        return std::vector<std::string>{};
    };
    auto has = [](const std::vector<std::string>& lines, const std::string& l) {
        return std::ranges::find(lines, l) != lines.end();
    };
    EXPECT_TRUE(v->set_module("dummy"));
    EXPECT_TRUE(v->speak("hallo", true));
    ASSERT_TRUE(daemon.got_text("hallo"));
    ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;
    ASSERT_TRUE(listed());
    const auto second = speaking("hallo");
    EXPECT_TRUE(has(second, "SET SELF OUTPUT_MODULE dummy"));
    EXPECT_TRUE(has(second, "SET SELF PITCH 50"));
    EXPECT_TRUE(has(second, "SET SELF RATE 20"));
    EXPECT_FALSE(has(second, "SET SELF SYNTHESIS_VOICE German"));  // the voice belonged to the old module

    EXPECT_TRUE(v->set_voice("German"));
    EXPECT_TRUE(v->set_voice(""));
    EXPECT_TRUE(v->speak("back", true));
    ASSERT_TRUE(daemon.got_text("back"));
    ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;
    const auto third = speaking("back");
    EXPECT_TRUE(has(third, "SET SELF OUTPUT_MODULE dummy"));
    EXPECT_FALSE(has(third, "SET SELF SYNTHESIS_VOICE German"));
    EXPECT_EQ(settled(*v, reason), Voice::State::ready) << reason;
}

}  // namespace
}  // namespace gm
