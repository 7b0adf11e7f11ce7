// The one SDL2_mixer output that the MP3 channels and the WAV slots share, opened on demand.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mixer/chunks.h"

namespace gm::mixer {

// Mixer channels: MP3 channel c (1..100) plays on mixer channel c, WAV slot s on kFirstSlotChannel + s.
// MP3 channel 0 is the music stream, which has no mixer channel of its own.
inline constexpr int kMp3Channels = 101;
inline constexpr int kWavSlots = 101;
inline constexpr int kFirstSlotChannel = kMp3Channels;
inline constexpr int kMixerChannels = kFirstSlotChannel + kWavSlots;

class Device {
public:
    // Shared by everyone who plays sound in this process; SDL audio is up as long as one holder lives.
    static std::shared_ptr<Device> get();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Output devices as the game numbers them from 1: the system's default output first, then every
    // device SDL names. Empty only when SDL audio cannot start at all.
    std::vector<std::string> devices();
    // Opens output device `number` of devices(); a valid number finds an output already open good enough.
    bool open(int number, std::string& error);
    // Opens the default output unless it is open already; a failed attempt is not repeated.
    bool open_lazily();
    bool is_open() const { return open_; }
    // Bytes of decoded sound per second in the output format, for chunk durations.
    double bytes_per_second() const { return bytes_per_second_; }

    // Called on the audio thread (or inside a halt) when a mixer channel or the music stream ends on
    // its own; `music` is mixer channel -1.
    void set_end_listener(std::function<void(int mixer_channel)> listener);
    // Stops a mixer channel, or the music for -1, without reporting it as an end.
    void halt(int mixer_channel);

    // The decoded sounds that the MP3 channels and the WAV slots share.
    ChunkCache& chunks() { return chunks_; }

private:
    Device();
    bool open_output(const char* sdl_device, std::string& error);
    static void channel_finished(int mixer_channel);
    static void music_finished();
    void report_end(int mixer_channel);

    bool audio_up_ = false;
    std::string start_error_;
    bool open_ = false;
    bool lazy_failed_ = false;
    double bytes_per_second_ = 44100.0 * 4;
    std::function<void(int)> listener_;
    std::array<std::atomic<bool>, kMixerChannels + 1> halting_{};  // the last one is the music
    ChunkCache chunks_;
};

}  // namespace gm::mixer
