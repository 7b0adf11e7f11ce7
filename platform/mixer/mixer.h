// MP3 channels and WAV slots on SDL2_mixer.
#pragma once

#include <functional>
#include <memory>

#include "platform/platform.h"

namespace gm {

// `on_channel_end` is called, possibly from the audio thread, when an MP3 channel plays to its end;
// it must only hand the news on (post an event), never touch game state.
std::unique_ptr<MediaChannels> make_mixer_media(std::function<void(int channel)> on_channel_end);
std::unique_ptr<SoundBuffers> make_mixer_sounds();

}  // namespace gm
