// The watch kept on a voice's thread from outside, shared by the voices that talk to their engine
// from a thread of their own.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace gm {

// When the voice's thread has not come up, or not finished a request, within the voice's bound, the
// game is told at once (`tell`), not at its next text: a player who pressed one key waits for no other
// to hear that the voice is out. `Line` is the voice's shared record: its mutex `m` and `cv` (notified
// when a request is taken, and at the end), `stop`, `ended`, `opened`, `gave_up`, `reason`, `started`,
// `bound`, `working` (when the request in hand was handed over) and `tell()`, called with `m` held.
// `silent(bound)` is the voice's reason for an engine that did not come up in time.
template <class Line, class Silent>
void watch_voice(const std::shared_ptr<Line>& line, Silent silent) {
    std::unique_lock lock(line->m);
    std::optional<std::chrono::steady_clock::time_point> told;  // the request whose lateness was told
    for (;;) {
        if (line->stop || line->ended) return;
        std::optional<std::chrono::steady_clock::time_point> due;
        if (!line->opened && !line->gave_up) due = line->started + line->bound;
        if (line->working && line->working != told) due = *line->working + line->bound;
        if (!due) {
            line->cv.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < *due) {
            line->cv.wait_until(lock, *due + std::chrono::milliseconds(1));
            continue;
        }
        if (line->working) told = line->working;
        if (!line->opened && !line->gave_up) {
            line->gave_up = true;
            line->reason = silent(line->bound);
        }
        line->tell();
        // Nothing more to watch until the thread takes its next request, or comes up.
        if (!line->working && !line->opened) return;
    }
}

// Starts the watch beside the voice's thread `speaker`. When no thread can be made for it, the voice's
// thread is told to stop (`wake_speaker`, called with `m` held, wakes it to see so) and left to end by
// itself, and the error goes on to the caller: a voice without its watch would keep a player waiting.
template <class Line, class Silent, class Wake>
std::thread start_watch(const std::shared_ptr<Line>& line, Silent silent, std::thread& speaker, Wake wake_speaker) {
    try {
        return std::thread([line, silent] { watch_voice(line, silent); });
    } catch (const std::system_error&) {
        {
            std::lock_guard lock(line->m);
            line->stop = true;
            wake_speaker();
        }
        speaker.detach();
        throw;
    }
}

}  // namespace gm
