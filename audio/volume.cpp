// The loudness of the effects and of the music: changed by the function keys, kept in volume.ini.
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

// Beside progress.ini, which stays the two lines it has always been.
constexpr const char* kVolumes = "\\volume.ini";
constexpr const char* kNewSuffix = ".new";
constexpr int kMusicChannel = 0, kLastChannel = 100;

std::optional<int> percent(const std::string& line) {
    DataValue v = readdata(line);
    if (v.kind != DataValue::Kind::number) return std::nullopt;  // an empty line is damage here, not 0 %
    double r = std::round(v.number);
    if (!(r >= 0 && r <= 100)) return std::nullopt;
    return static_cast<int>(r);
}

}  // namespace

void loadvolumes(Game& g) {
    g.audio.effectsvolume = g.audio.musicvolume = 100;
    std::optional<std::vector<std::string>> lines;
    quietly([&] {
        Files& f = g.p.files();
        const std::string path = writablepath(g, kVolumes);
        Files::Oversize over;
        if (f.exists(path)) lines = f.read_lines_within(path, kSettingsFileLimits, over);
    });
    // A damaged file is as good as none: the defaults, both values together.
    if (!lines || lines->size() < 2) return;
    auto effects = percent((*lines)[0]), music = percent((*lines)[1]);
    if (!effects || !music) return;
    g.audio.effectsvolume = *effects;
    g.audio.musicvolume = *music;
}

bool savevolumes(Game& g) {
    // Written beside the old file and moved over it, as progress.ini is.
    return g.p.files().write_beside(writablepath(g, kVolumes), kNewSuffix,
                                    {dataline(g.audio.effectsvolume), dataline(g.audio.musicvolume)});
}

void applyvolumes(Game& g) {
    quietly([&] {
        MediaChannels& m = g.p.media();
        m.set_volume(kMusicChannel, g.audio.musicvolume);
        for (int c = kMusicChannel + 1; c <= kLastChannel; ++c) m.set_volume(c, g.audio.effectsvolume);
        g.p.sounds().set_volume(g.audio.effectsvolume);
    });
}

void changevolume(Game& g, bool music, int step) {
    int& v = music ? g.audio.musicvolume : g.audio.effectsvolume;
    v = std::clamp(v + step, 0, 100);
    applyvolumes(g);
    quietly([&] { savevolumes(g); });  // a file that cannot be written changes nothing here
    sayit(g, std::string(music ? "Music" : "Effects") + " volume " + std::to_string(v) + " percent.");
}

}  // namespace gm
