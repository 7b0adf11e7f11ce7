// Placeholder until the mixer back end is written.
#include "platform/mixer/mixer.h"

namespace gm {
std::unique_ptr<MediaChannels> make_mixer_media(std::function<void(int)>) { return nullptr; }
std::unique_ptr<SoundBuffers> make_mixer_sounds() { return nullptr; }
}  // namespace gm
