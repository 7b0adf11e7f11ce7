// A game on a fake platform that lets a test look in at the moment the shell uses the event queue or
// makes its voice, for the shell's tests.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/whole.h"
#include "platform/fake/fake.h"

namespace gm::test {

// The fake queue, with a look-in each time an event is handed out.
class ProbeEvents : public Events {
public:
    explicit ProbeEvents(FakeEvents& inner) : in(inner) {}
    bool poll(Event& out) override { return seen(in.poll(out), out); }
    bool wait(Event& out, int timeout_ms) override { return seen(in.wait(out, timeout_ms), out); }
    void start_timer(int id, int milliseconds) override { in.start_timer(id, milliseconds); }
    void inject_key(int keycode, bool down) override { in.inject_key(keycode, down); }
    void quit() override { in.quit(); }

    std::function<void(const Event&)> on_event;
    FakeEvents& in;

private:
    bool seen(bool got, const Event& e) {
        if (got && on_event) on_event(e);
        return got;
    }
};

class ProbePlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    Events& events() override { return probe; }
    std::unique_ptr<Voice> create_voice(std::string& error) override {
        if (on_create_voice) on_create_voice();
        return FakePlatform::create_voice(error);
    }
    ProbeEvents probe{ev};
    std::function<void()> on_create_voice;
};

struct ShellGame {
    // The content folders are there and empty, so start-up has nothing of theirs to complain about.
    // Hints off: these tests hear the game's own texts; the hints have tests of their own.
    ShellGame() {
        for (const char* f : {"Units", "Missions", "sounds", "saves"})
            std::filesystem::create_directories(std::filesystem::path(folder.path()) / f);
        folder.write("options.ini", "hints=off\r\n");
    }
    TempFolder folder;
    ProbePlatform fake{folder.path()};
    std::unique_ptr<Game> game = std::make_unique<Game>(fake);
    Game& g = *game;

    void give_voice() {
        std::string err;
        g.speech.sapivoice = fake.create_voice(err);
    }
    // What the speech output delivered, in order, each line with its channel: "say: ", "title: ",
    // "reader: ".
    std::vector<std::string> delivered() const {
        std::vector<std::string> out;
        for (const auto& l : fake.transcript)
            for (const char* p : {"say", "title: ", "reader: "})
                if (l.rfind(p, 0) == 0) out.push_back(l);
        return out;
    }
    std::string progress() const { return folder.read("progress.ini"); }
    Event key(int keycode, int shift = 0) const {
        Event e;
        e.kind = EventKind::key;
        e.keycode = keycode;
        e.shift = shift;
        return e;
    }
};

// Lines joined the way the game writes its text files.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

}  // namespace gm::test
