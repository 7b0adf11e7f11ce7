// The numbered MP3 channels, the effect rotation of quicksound and the mission-music loop.
#include <cctype>
#include <cmath>

#include "audio/audio.h"
#include "content/content.h"
#include "shell/game.h"
#include "shell/shell.h"

namespace gm {

namespace {

constexpr int kFirstEffectChannel = 1;
constexpr int kLastEffectChannel = 9;

// A channel number as a whole number, rounded half to even as the original conversion rounds;
// empty outside 0..100 (and for NaN or infinity, which no whole number stands for).
std::optional<int> whole_channel(double channel) {
    if (!std::isfinite(channel)) return std::nullopt;
    double r = std::nearbyint(channel);
    if (r < 0 || r >= kChannels) return std::nullopt;
    return static_cast<int>(r);
}

bool has_mp3_ending(const std::string& file) {
    static constexpr char kEnding[] = ".MP3";
    if (file.size() < 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        char c = file[file.size() - 4 + i];
        if (std::toupper(static_cast<unsigned char>(c)) != kEnding[i]) return false;
    }
    return true;
}

}  // namespace

bool mp3load(Game& g, double channel, const std::string& file) {
    if (!has_mp3_ending(file)) return false;
    auto ch = whole_channel(channel);
    return ch && g.p.media().open(*ch, file);
}

bool mp3play(Game& g, double channel) {
    auto ch = whole_channel(channel);
    if (!ch) return false;
    if (*ch != 0) soundstarts(g);  // the music channel is no key's sound
    return g.p.media().play(*ch);
}

bool mp3stop(Game& g, double channel) {
    auto ch = whole_channel(channel);
    return ch && g.p.media().stop(*ch);
}

std::optional<int> mp3playing(Game& g, double channel) {
    auto ch = whole_channel(channel);
    if (!ch) return std::nullopt;
    auto duration = g.p.media().duration(*ch);
    auto position = g.p.media().position(*ch);
    if (!duration || !position) return std::nullopt;
    return *position < *duration ? 1 : 0;
}

void quicksound(Game& g, const std::string& tempm) {
    int& ch = g.audio.soundchannel;
    ch += 1;
    if (ch > kLastEffectChannel) ch = kFirstEffectChannel;
    mp3load(g, ch, tempm);
    mp3play(g, ch);
}

void timer1(Game& g) {
    int m = g.missions.selectedmission;
    if (m < 0 || m >= static_cast<int>(g.missions.missions.size())) return;
    if (g.missions.missions[m].missionmusic == 0) return;
    if (mp3playing(g, 0).value_or(0) == 0) {
        mp3stop(g, 0);
        mp3play(g, 0);
    }
}

}  // namespace gm
