// The shared SDL2_mixer output: SDL audio start-up, device choice, channel reservation, end reports.
#include "platform/mixer/device.h"

#include <SDL2/SDL.h>

namespace gm::mixer {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// 512 frames at 44.1 kHz is 11.6 ms: short enough that a cue starts with its key press and the music's
// restart leaves half the gap 1024 frames left, long enough that a busy desktop does not starve the
// output.
constexpr int kChunkFrames = 512;
constexpr const char* kDefaultOutput = "Default output";

std::weak_ptr<Device> g_device;
std::atomic<Device*> g_live{nullptr};

int music_slot() { return kMixerChannels; }

}  // namespace

std::shared_ptr<Device> Device::get() {
    auto d = g_device.lock();
    if (!d) {
        d = std::shared_ptr<Device>(new Device());
        g_device = d;
    }
    return d;
}

Device::Device() {
    audio_up_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audio_up_) start_error_ = std::string("Sound could not be started: ") + SDL_GetError();
    g_live = this;
}

Device::~Device() {
    chunks_.forget();  // freed while the output they were decoded for is still open
    if (open_) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
    }
    g_live = nullptr;
    if (audio_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> Device::devices() {
    if (!audio_up_) return {};
    // The default output is offered even when SDL names no device: some audio servers list their
    // devices only after a while, or not at all, and still play. Where there is truly no output,
    // opening it fails and says why.
    int n = SDL_GetNumAudioDevices(0);
    std::vector<std::string> names{kDefaultOutput};
    for (int i = 0; i < n; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        names.emplace_back(name ? name : "");
    }
    return names;
}

bool Device::open(int number, std::string& error) {
    auto names = devices();
    if (!audio_up_) {
        error = start_error_;
        return false;
    }
    if (number < 1 || number > static_cast<int>(names.size())) {
        error = "There is no sound output device number " + std::to_string(number) + ".";
        return false;
    }
    // The sounds already loaded are decoded for the output that is open; it stays.
    if (open_) return true;
    // Device 1 is whatever output the player chose for the whole system.
    return open_output(number == 1 ? nullptr : names[number - 1].c_str(), error);
}

bool Device::open_lazily() {
    if (open_) return true;
    if (lazy_failed_ || !audio_up_) return false;
    std::string error;
    lazy_failed_ = !open_output(nullptr, error);
    return open_;
}

bool Device::open_output(const char* sdl_device, std::string& error) {
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkFrames, sdl_device,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = std::string("The sound output could not be opened: ") + Mix_GetError();
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(kMixerChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0)
        bytes_per_second_ = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    Mix_ChannelFinished(&Device::channel_finished);
    Mix_HookMusicFinished(&Device::music_finished);
    open_ = true;
    return true;
}

void Device::set_end_listener(std::function<void(int)> listener) {
    // Unhooking takes the mixer's lock, so no report is running while the listener changes.
    if (open_) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
    }
    listener_ = std::move(listener);
    if (open_) {
        Mix_ChannelFinished(&Device::channel_finished);
        Mix_HookMusicFinished(&Device::music_finished);
    }
}

void Device::halt(int mixer_channel) {
    if (!open_) return;
    int flag = mixer_channel < 0 ? music_slot() : mixer_channel;
    halting_[flag] = true;
    if (mixer_channel < 0)
        Mix_HaltMusic();
    else
        Mix_HaltChannel(mixer_channel);
    halting_[flag] = false;
}

void Device::channel_finished(int mixer_channel) {
    if (Device* d = g_live.load()) d->report_end(mixer_channel);
}

void Device::music_finished() {
    if (Device* d = g_live.load()) d->report_end(-1);
}

void Device::report_end(int mixer_channel) {
    int flag = mixer_channel < 0 ? music_slot() : mixer_channel;
    if (flag < 0 || flag > kMixerChannels || halting_[flag]) return;
    if (listener_) listener_(mixer_channel);
}

}  // namespace gm::mixer
