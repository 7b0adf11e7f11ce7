// A speech daemon on a private socket for tests and benchmarks: it speaks just enough of the daemon's
// protocol for the speech library, answers as it is told to (at once, late or never), and keeps what
// it was sent.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gm {

// Long enough for anything the voice does on a busy machine; reaching it means a hang, not slowness.
inline constexpr std::chrono::seconds kHangGuard{20};

// What a fake daemon does with a request line, asked per connection (numbered from 0): answer it, hold
// the answer until release(), never answer, or close the connection without an answer.
enum class Reply { answer, hold, never, hang_up };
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
        listening_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listener_, 8) == 0;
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

    bool listening() const { return listening_; }

    // What the daemon offers: its output modules, and its voices as "name\tlanguage\tvariant".
    void offer(std::vector<std::string> modules, std::vector<std::string> voices) {
        std::lock_guard lock(m_);
        modules_ = std::move(modules);
        voices_ = std::move(voices);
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

    // Waits until the line `text` has come on any connection (true), or the hang guard passes.
    bool got_text(const std::string& text) {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, kHangGuard, [&] {
            return std::ranges::any_of(
                lines_, [&](const std::string& l) { return l.size() > text.size() && l.ends_with(": " + text); });
        });
    }

    // Waits until `count` lines have come, on all connections together (true), or the hang guard passes.
    bool got_lines(size_t count) {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, kHangGuard, [&] { return lines_.size() >= count; });
    }

    // When the first line that begins with `start` came, after waiting for it as got() does.
    std::optional<std::chrono::steady_clock::time_point> arrival(const std::string& start) {
        std::unique_lock lock(m_);
        std::optional<std::chrono::steady_clock::time_point> when;
        cv_.wait_for(lock, kHangGuard, [&] {
            for (size_t i = 0; i < lines_.size(); ++i)
                if (lines_[i].rfind(start, 0) == 0) {
                    when = arrived_[i];
                    return true;
                }
            return false;
        });
        return when;
    }

    void forget() {
        std::lock_guard lock(m_);
        lines_.clear();
        arrived_.clear();
        answered_.clear();
    }

    // How many replies its connection had been sent when the first line that begins with `start` was
    // received, after waiting for it as got() does: what a client sent without waiting shares the count.
    std::optional<int> replies_before(const std::string& start) {
        std::unique_lock lock(m_);
        std::optional<int> count;
        cv_.wait_for(lock, kHangGuard, [&] {
            for (size_t i = 0; i < lines_.size(); ++i)
                if (lines_[i].rfind(start, 0) == 0) {
                    count = answered_[i];
                    return true;
                }
            return false;
        });
        return count;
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
        int replies = 0;         // sent on this connection so far
        std::deque<int> stamps;  // per complete line in the buffer: the replies sent when it was received
        size_t stamped = 0;      // the buffer's bytes up to the last stamped line
        auto answer = [&](const std::string& s) {
            send(fd, s);
            ++replies;
        };
        for (;;) {
            size_t end = buffer.find("\r\n");
            if (end == std::string::npos) {
                ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
                if (got <= 0) return;
                buffer.append(chunk, static_cast<size_t>(got));
                for (size_t at; (at = buffer.find("\r\n", stamped)) != std::string::npos; stamped = at + 2)
                    stamps.push_back(replies);
                continue;
            }
            line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            stamped -= end + 2;
            {
                std::lock_guard lock(m_);
                lines_.push_back(std::to_string(n) + ": " + line);
                arrived_.push_back(std::chrono::steady_clock::now());
                answered_.push_back(stamps.front());
            }
            stamps.pop_front();
            cv_.notify_all();
            if (data) {
                if (line == ".") {
                    data = false;
                    answer("225-1\r\n225 OK MESSAGE QUEUED\r\n");
                }
                continue;
            }
            // The library writes some commands in lower case.
            std::string command = line;
            for (char& c : command) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            Reply r = policy_(n, command);
            if (r == Reply::never) continue;
            if (r == Reply::hang_up) {
                ::shutdown(fd, SHUT_RDWR);  // the connection closes at once, unanswered
                return;
            }
            if (r == Reply::hold) {
                std::unique_lock lock(m_);
                cv_.wait(lock, [&] { return released_; });
                if (closing_) return;
            }
            if (command == "SPEAK") {
                data = true;
                answer("230 OK RECEIVING DATA\r\n");
            } else if (command == "LIST OUTPUT_MODULES" || command == "LIST SYNTHESIS_VOICES") {
                const bool modules = command == "LIST OUTPUT_MODULES";
                std::string reply;
                {
                    std::lock_guard lock(m_);
                    for (const std::string& item : modules ? modules_ : voices_)
                        reply += (modules ? "250-" : "249-") + item + "\r\n";
                }
                answer(reply + (modules ? "250 OK MODULE LIST SENT\r\n" : "249 OK VOICE LIST SENT\r\n"));
            } else {
                answer("208 OK\r\n");
            }
        }
    }

    static void send(int fd, const std::string& s) { (void)!::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }

    Policy policy_;
    int listener_ = -1;
    bool listening_ = false;
    std::thread acceptor_;
    std::vector<std::thread> servers_;
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<int> clients_;
    std::vector<std::string> lines_;
    std::vector<std::chrono::steady_clock::time_point> arrived_;
    std::vector<int> answered_;  // per line: replies_before's count
    std::vector<std::string> modules_, voices_;
    bool closing_ = false, released_ = false;
};

}  // namespace gm
