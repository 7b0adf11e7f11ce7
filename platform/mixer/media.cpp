// MP3 channels on SDL2_mixer: channel 0 streams as the mixer's music, 1..100 are decoded chunks.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/mixer/device.h"
#include "platform/mixer/mixer.h"
#include "platform/posix/files.h"

namespace gm {

namespace {

using Clock = std::chrono::steady_clock;
using mixer::Device;

// Channel 0 carries whole pieces of music; streaming them keeps a mission preview from decoding
// minutes of sound on the key press that asked for it.
constexpr int kMusicChannel = 0;

enum class State { rewound, playing, ended };

// A sound as the mixer holds it: a decoded chunk, or the music stream.
struct Sound {
    mixer::Chunk chunk;  // shared with the cache of decoded sounds
    Mix_Music* music = nullptr;
    explicit operator bool() const { return chunk || music; }
};

struct Channel {
    Sound sound;   // the sound this channel controls
    Sound orphan;  // an older sound still heard after a failed open, until the next good one
    double duration = 0;
    State state = State::rewound;
    Clock::time_point started;
    int volume = MIX_MAX_VOLUME;
};

class MixerMedia : public MediaChannels {
public:
    explicit MixerMedia(std::function<void(int)> on_channel_end)
        : device_(Device::get()), on_end_(std::move(on_channel_end)) {
        device_->set_end_listener([this](int mixer_channel) {
            // WAV slots end too; only MP3 channels are news for the game.
            if (mixer_channel >= mixer::kMp3Channels || !on_end_) return;
            on_end_(mixer_channel < 0 ? kMusicChannel : mixer_channel);
        });
    }

    ~MixerMedia() override {
        device_->set_end_listener(nullptr);
        for (int c = 0; c < mixer::kMp3Channels; ++c) {
            release(c, channels_[c].sound);
            release(c, channels_[c].orphan);
        }
    }

    void forget_decoded(const std::string& folder) override { device_->chunks().forget(folder); }
    void decode_ahead(const std::string& path) override {
        if (device_->open_lazily()) device_->chunks().get(path);
    }

    bool open(int channel, const std::string& path) override {
        if (!valid(channel) || !device_->open_lazily()) return false;
        Channel& ch = channels_[channel];
        Sound fresh = load(channel, path);
        if (!fresh) {
            // The old sound goes on, but play, stop and the position no longer reach it.
            if (ch.sound) {
                release(channel, ch.orphan);
                ch.orphan = ch.sound;
                ch.sound = {};
            }
            return false;
        }
        release(channel, ch.orphan);
        release(channel, ch.sound);
        ch.sound = fresh;
        ch.duration = duration_of(fresh);
        ch.state = State::rewound;
        return true;
    }

    bool play(int channel) override {
        if (!valid(channel) || !channels_[channel].sound) return false;
        Channel& ch = channels_[channel];
        refresh(channel);
        // Running already, or at the end of the file: the request is granted and nothing changes.
        if (ch.state != State::rewound) return true;
        if (!ch.sound.music) Mix_Volume(channel, ch.volume);
        bool started = ch.sound.music ? Mix_PlayMusic(ch.sound.music, 0) == 0
                                      : Mix_PlayChannel(channel, ch.sound.chunk.get(), 0) == channel;
        if (!started) return false;
        ch.state = State::playing;
        ch.started = Clock::now();
        return true;
    }

    bool stop(int channel) override {
        if (!valid(channel) || !channels_[channel].sound) return false;
        Channel& ch = channels_[channel];
        if (ch.state == State::playing) device_->halt(mixer_channel(channel));
        ch.state = State::rewound;
        return true;
    }

    std::optional<double> position(int channel) override {
        if (!valid(channel) || !channels_[channel].sound) return std::nullopt;
        refresh(channel);
        const Channel& ch = channels_[channel];
        switch (ch.state) {
            case State::rewound:
                return 0.0;
            case State::ended:
                return ch.duration;
            case State::playing:
                break;
        }
        // Still sounding, so before the end however the clock and the output buffer disagree.
        double elapsed = std::chrono::duration<double>(Clock::now() - ch.started).count();
        return std::min(elapsed, std::nextafter(ch.duration, 0.0));
    }

    bool set_volume(int channel, int percent) override {
        if (!valid(channel)) return false;
        const int volume = std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
        channels_[channel].volume = volume;
        if (channel == kMusicChannel) Mix_VolumeMusic(volume);  // the piece playing follows at once
        return true;
    }

    std::optional<double> duration(int channel) override {
        if (!valid(channel) || !channels_[channel].sound) return std::nullopt;
        return channels_[channel].duration;
    }

private:
    static bool valid(int channel) { return channel >= 0 && channel < mixer::kMp3Channels; }
    static int mixer_channel(int channel) { return channel == kMusicChannel ? -1 : channel; }

    Sound load(int channel, const std::string& file) {
        Sound s;
        if (channel == kMusicChannel) {
            // Streamed from the file each time, so no bound on its size is needed; a pipe or a device
            // would still hold or flood the decoder.
            if (!regular_file(file)) return s;
            s.music = Mix_LoadMUS(real_path(file).c_str());
            double d = s.music ? Mix_MusicDuration(s.music) : 0;
            if (s.music && !(d > 0 || d < 0)) {
                Mix_FreeMusic(s.music);  // nothing to hear; looping it would spin
                s.music = nullptr;
            }
        } else {
            s.chunk = device_->chunks().get(file);
        }
        return s;
    }

    double duration_of(const Sound& s) const {
        if (s.chunk) return s.chunk->alen / device_->bytes_per_second();
        double d = Mix_MusicDuration(s.music);
        // A stream whose length the decoder cannot tell is before its end until it stops.
        return d > 0 ? d : std::numeric_limits<double>::infinity();
    }

    // A channel that stopped sounding by itself has reached the end of its file.
    void refresh(int channel) {
        Channel& ch = channels_[channel];
        if (ch.state != State::playing) return;
        bool sounding = ch.sound.music ? Mix_PlayingMusic() != 0 : Mix_Playing(channel) != 0;
        if (!sounding) ch.state = State::ended;
    }

    void release(int channel, Sound& s) {
        if (!s) return;
        if (s.music) {
            device_->halt(-1);
            Mix_FreeMusic(s.music);
        } else {
            if (Mix_GetChunk(channel) == s.chunk.get()) device_->halt(channel);
        }
        s = {};
    }

    std::shared_ptr<Device> device_;
    std::function<void(int)> on_end_;
    std::array<Channel, mixer::kMp3Channels> channels_;
};

}  // namespace

std::unique_ptr<MediaChannels> make_mixer_media(std::function<void(int channel)> on_channel_end) {
    return std::make_unique<MixerMedia>(std::move(on_channel_end));
}

}  // namespace gm
