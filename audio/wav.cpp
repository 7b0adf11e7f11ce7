// One-shot WAV sounds in 101 slots, so interface cues can overlap each other and the MP3 channels.
#include "audio/audio.h"
#include "shell/game.h"
#include "shell/shell.h"

namespace gm {

namespace {

bool valid_slot(int slot) { return slot >= 0 && slot < kWavSlots; }

// wavload's steps, telling whether the slot now holds the file.
bool load_slot(Game& g, int slot, const std::string& file) {
    if (!valid_slot(slot) || !g.audio.dsound) return false;
    if (!g.p.sounds().load(slot, file)) return false;  // the slot keeps its previous buffer and name
    g.audio.wavfile[slot] = file;
    return true;
}

// The slot playwav takes: a stopped one that last held the same file, else any stopped one;
// kWavSlots (no slot) when all are playing.
int choose_slot(Game& g, const std::string& file) {
    for (int slot = 0; slot < kWavSlots; ++slot)
        if (wavplaying(g, slot) == 0 && g.audio.wavfile[slot] == file) return slot;
    for (int slot = 0; slot < kWavSlots; ++slot)
        if (wavplaying(g, slot) == 0) return slot;
    return kWavSlots;
}

}  // namespace

std::optional<std::string> wavinit(Game& g, int device) {
    std::string error;
    g.audio.dsound = g.p.sounds().open_device(device, error);
    if (g.audio.dsound) return std::nullopt;
    return error;
}

void playwav(Game& g, const std::string& file) {
    int slot = choose_slot(g, file);
    // A file that cannot be loaded plays nothing rather than the slot's older sound, which would be
    // the wrong cue for the event.
    if (load_slot(g, slot, file)) wavplay(g, slot, 0);
}

void wavload(Game& g, int slot, const std::string& file) { load_slot(g, slot, file); }

void wavplay(Game& g, int slot, int mode) {
    if (!valid_slot(slot) || !g.audio.dsound || (mode != 0 && mode != 1)) return;
    soundstarts(g);
    g.p.sounds().play(slot, mode == 1);
}

int wavplaying(Game& g, int slot) {
    if (!valid_slot(slot)) return 0;
    int status = g.p.sounds().status(slot);
    return status == SoundBuffers::kPlaying || status == SoundBuffers::kLooping ? 1 : 0;
}

}  // namespace gm
