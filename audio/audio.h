// MP3 channels with the effect rotation and the music loop; one-shot WAV sounds in numbered slots.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace gm {

struct Game;

inline constexpr int kChannels = 101;  // MP3 channels 0..100
inline constexpr int kWavSlots = 101;  // WAV slots 0..100

// The loudness options.ini gives the effects and the music until the player sets it: low enough under
// the voice that every word stays clear (see the README for the measured levels).
inline constexpr int kDefaultEffectsVolume = 30, kDefaultMusicVolume = 20;

struct AudioState {
    int soundchannel = 0;  // the effect channel quicksound used last
    std::array<std::string, kWavSlots> wavfile;
    bool dsound = false;      // wavinit succeeded
    int effectsvolume = 100;  // percent, for every sound but the music
    int musicvolume = 100;    // percent, for MP3 channel 0
};

bool mp3load(Game& g, double channel, const std::string& file);
bool mp3play(Game& g, double channel);
bool mp3stop(Game& g, double channel);
// 1 before the end of the file, 0 at its end, empty when the channel cannot be asked.
std::optional<int> mp3playing(Game& g, double channel);
void quicksound(Game& g, const std::string& tempm);
// Restarts the selected mission's music when it has run out (the Timer1 tick).
void timer1(Game& g);

// The loudness of the effects and of the music, 0..100 percent (kept in options.ini by the options).
// The volume.ini of earlier versions: true when it gave both values; a missing or damaged file leaves
// both as they are.
bool loadvolumes(Game& g);
void applyvolumes(Game& g);
// A step of one volume, given to the sound; the sentence that tells the new volume comes back for the
// caller to say, and the caller keeps the value.
std::string changevolume(Game& g, bool music, int step);
// Opens the WAV slots' output; when it cannot be opened, the output's reason comes back (perhaps empty)
// and the caller tells the player.
std::optional<std::string> wavinit(Game& g, int device);
void playwav(Game& g, const std::string& file);
void wavload(Game& g, int slot, const std::string& file);
void wavplay(Game& g, int slot, int mode);
int wavplaying(Game& g, int slot);

}  // namespace gm
