// The speech-dispatcher voice against daemons that cannot be reached, never answer, answer late or
// stop answering: the voice's calls return at once, its requests go out in order, and it gives up and
// comes back as a player needs.
#include "platform/speechd/speechd_voice.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/fake/fake.h"

namespace gm {
namespace {

using namespace std::chrono_literals;

// Long enough for anything the voice does on a busy machine; reaching it means a hang, not slowness.
constexpr auto kHangGuard = 20s;

// What a fake daemon does with a request line, asked per connection (numbered from 0).
enum class Reply { answer, hold, never };
using Policy = std::function<Reply(int connection, const std::string& line)>;

// A speech daemon on a private socket, speaking just enough of the daemon's protocol for the library.
// It keeps every line it is sent, as "connection: line"; a held request is answered on release().
class FakeDaemon {
public:
    FakeDaemon(const std::string& path, Policy policy) : policy_(std::move(policy)) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        path.copy(a.sun_path, sizeof a.sun_path - 1);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0)
            ADD_FAILURE() << "the fake daemon cannot listen on " << path;
        acceptor_ = std::thread([this] { accept_all(); });
    }
    ~FakeDaemon() {
        {
            std::lock_guard lock(m_);
            closing_ = true;
            released_ = true;
            for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
        }
        cv_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        for (auto& t : servers_) t.join();
        for (int fd : clients_) ::close(fd);
        ::close(listener_);
    }

    void release() {
        std::lock_guard lock(m_);
        released_ = true;
        cv_.notify_all();
    }

    std::vector<std::string> lines() {
        std::lock_guard lock(m_);
        return lines_;
    }

    // Waits until a line that begins with `start` has come (true), or gives up after the hang guard.
    bool got(const std::string& start) {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, kHangGuard, [&] {
            return std::ranges::any_of(lines_, [&](const std::string& l) { return l.rfind(start, 0) == 0; });
        });
    }

private:
    void accept_all() {
        for (int n = 0;; ++n) {
            int fd = ::accept(listener_, nullptr, nullptr);
            std::lock_guard lock(m_);
            if (fd < 0 || closing_) {
                if (fd >= 0) ::close(fd);
                return;
            }
            clients_.push_back(fd);
            servers_.emplace_back([this, fd, n] { serve(fd, n); });
        }
    }

    void serve(int fd, int n) {
        std::string buffer, line;
        bool data = false;  // between a SPEAK's go-ahead and its closing dot
        char chunk[512];
        for (;;) {
            size_t end = buffer.find("\r\n");
            if (end == std::string::npos) {
                ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
                if (got <= 0) return;
                buffer.append(chunk, static_cast<size_t>(got));
                continue;
            }
            line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            {
                std::lock_guard lock(m_);
                lines_.push_back(std::to_string(n) + ": " + line);
            }
            cv_.notify_all();
            if (data) {
                if (line == ".") {
                    data = false;
                    send(fd, "225-1\r\n225 OK MESSAGE QUEUED\r\n");
                }
                continue;
            }
            // The library writes some commands in lower case.
            std::string command = line;
            for (char& c : command) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            Reply r = policy_(n, command);
            if (r == Reply::never) continue;
            if (r == Reply::hold) {
                std::unique_lock lock(m_);
                cv_.wait(lock, [&] { return released_; });
                if (closing_) return;
            }
            if (command == "SPEAK") {
                data = true;
                send(fd, "230 OK RECEIVING DATA\r\n");
            } else {
                send(fd, "208 OK\r\n");
            }
        }
    }

    static void send(int fd, const std::string& s) { (void)!::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }

    Policy policy_;
    int listener_ = -1;
    std::thread acceptor_;
    std::vector<std::thread> servers_;
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<int> clients_;
    std::vector<std::string> lines_;
    bool closing_ = false, released_ = false;
};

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
        while ((s = v.state(reason)) == Voice::State::starting && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        return s;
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
    std::unique_ptr<Voice> v = make_speechd_voice(error);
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
    std::string error;
    std::unique_ptr<Voice> v = make_speechd_voice_within(error, 10s);
    ASSERT_NE(v, nullptr) << error;
    std::string reason;
    ASSERT_EQ(settled(*v, reason), Voice::State::ready) << reason;

    EXPECT_TRUE(v->speak("one", true));
    ASSERT_TRUE(daemon.got("0: speak"));  // the daemon now sits on "one"
    EXPECT_TRUE(v->speak("two", true));
    EXPECT_TRUE(v->speak("three", true));
    EXPECT_TRUE(v->set_rate(2));
    EXPECT_TRUE(v->set_rate(3));
    EXPECT_TRUE(v->speak("four", false));
    daemon.release();
    ASSERT_TRUE(daemon.got("0: four"));

    auto lines = of(daemon.lines(), 0);
    std::erase_if(lines, [](const std::string& l) { return l.rfind("SET SELF CLIENT_NAME", 0) == 0; });
    const std::vector<std::string> expected = {
        "CANCEL SELF",
        "SET SELF PRIORITY TEXT",
        "speak",
        "one",
        ".",  // the text the daemon was busy with
        "CANCEL SELF",
        "SET SELF PRIORITY TEXT",
        "speak",
        "three",
        ".",                 // "two" never went out
        "SET SELF RATE 30",  // only the last rate of two
        "SET SELF PRIORITY TEXT",
        "speak",
        "four",
        ".",  // no purge, no cancel
    };
    EXPECT_EQ(lines, expected);
}

// A daemon that stops answering in the middle of a game: the text waiting for it is not lost, it goes
// out on a new connection that has the voice's rate and volume.
TEST_F(SpeechdVoice, ADaemonThatStopsAnsweringIsLeftForANewConnection) {
    FakeDaemon daemon(socket(), [](int connection, const std::string& line) {
        return connection == 0 && line == "SPEAK" ? Reply::never : Reply::answer;
    });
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
    EXPECT_EQ(std::ranges::count(of(daemon.lines(), 0), "not lost"), 0);  // it never got past SPEAK there
}

}  // namespace
}  // namespace gm
