// The loudness of the effects and of the music: changed by the function keys and the options (kept in
// options.ini), read once from the volume.ini of earlier versions.
#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/audio.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/numform.h"
#include "shell/shell.h"

namespace gm {

namespace {

// Earlier versions kept the two volumes here, beside progress.ini.
constexpr const char* kVolumes = "\\volume.ini";
constexpr int kMusicChannel = 0, kLastChannel = 100;

std::optional<int> percent(const std::string& line) {
    DataValue v = readdata(line);
    if (v.kind != DataValue::Kind::number) return std::nullopt;  // an empty line is damage here, not 0 %
    double r = std::round(v.number);
    if (!(r >= 0 && r <= 100)) return std::nullopt;
    return static_cast<int>(r);
}

}  // namespace

bool loadvolumes(Game& g) {
    std::optional<std::vector<std::string>> lines;
    quietly([&] {
        Files& f = g.p.files();
        const std::string path = writablepath(g, kVolumes);
        Files::Oversize over;
        if (f.exists(path)) lines = f.read_lines_within(path, kSettingsFileLimits, over);
    });
    // A damaged file is as good as none: both values together, or neither.
    if (!lines || lines->size() < 2) return false;
    auto effects = percent((*lines)[0]), music = percent((*lines)[1]);
    if (!effects || !music) return false;
    g.audio.effectsvolume = *effects;
    g.audio.musicvolume = *music;
    return true;
}

void applyvolumes(Game& g) {
    quietly([&] {
        MediaChannels& m = g.p.media();
        m.set_volume(kMusicChannel, g.audio.musicvolume);
        for (int c = kMusicChannel + 1; c <= kLastChannel; ++c) m.set_volume(c, g.audio.effectsvolume);
        g.p.sounds().set_volume(g.audio.effectsvolume);
    });
}

std::string changevolume(Game& g, bool music, int step) {
    int& v = music ? g.audio.musicvolume : g.audio.effectsvolume;
    v = std::clamp(v + step, 0, 100);
    applyvolumes(g);
    return std::string(music ? "Music" : "Effects") + " volume " + std::to_string(v) + " percent.";
}

}  // namespace gm
