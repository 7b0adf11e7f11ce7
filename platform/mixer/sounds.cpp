// WAV slots on SDL2_mixer: each slot is a decoded chunk on a mixer channel of its own.
#include <algorithm>

#include "platform/mixer/device.h"
#include "platform/mixer/mixer.h"

namespace gm {

namespace {

using mixer::Device;

struct Slot {
    mixer::Chunk chunk;  // shared with the cache of decoded sounds
    bool looping = false;
};

class MixerSounds : public SoundBuffers {
public:
    MixerSounds() : device_(Device::get()) {}
    ~MixerSounds() override {
        for (int s = 0; s < mixer::kWavSlots; ++s) release(s);
    }

    std::vector<std::string> devices() override { return device_->devices(); }

    bool open_device(int number, std::string& error) override {
        opened_ = device_->open(number, error);
        return opened_;
    }

    bool load(int slot, const std::string& path) override {
        if (!usable(slot)) return false;
        mixer::Chunk chunk = device_->chunks().get(path);
        if (!chunk) return false;  // the slot keeps what it held
        release(slot);
        slots_[slot].chunk = std::move(chunk);
        return true;
    }

    bool play(int slot, bool loop) override {
        if (!usable(slot) || !slots_[slot].chunk) return false;
        int channel = mixer::kFirstSlotChannel + slot;
        Mix_Volume(channel, volume_);
        if (Mix_PlayChannel(channel, slots_[slot].chunk.get(), loop ? -1 : 0) != channel) return false;
        slots_[slot].looping = loop;
        return true;
    }

    bool set_volume(int percent) override {
        volume_ = std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
        return true;
    }

    int status(int slot) override {
        if (!usable(slot) || !slots_[slot].chunk) return kNoStatus;
        if (!Mix_Playing(mixer::kFirstSlotChannel + slot)) return kStopped;
        return slots_[slot].looping ? kLooping : kPlaying;
    }

private:
    // Slots sound only on an output the game opened for them, so a failed start-up stays silent.
    bool usable(int slot) const { return opened_ && slot >= 0 && slot < mixer::kWavSlots; }

    void release(int slot) {
        Slot& s = slots_[slot];
        if (!s.chunk) return;
        device_->halt(mixer::kFirstSlotChannel + slot);
        s = {};
    }

    std::shared_ptr<Device> device_;
    bool opened_ = false;
    int volume_ = MIX_MAX_VOLUME;
    std::array<Slot, mixer::kWavSlots> slots_;
};

}  // namespace

std::unique_ptr<SoundBuffers> make_mixer_sounds() { return std::make_unique<MixerSounds>(); }

}  // namespace gm
