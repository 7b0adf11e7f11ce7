// The settings file progress.ini: the speech mode and the voice rate, one data-file value a line.
#include <cmath>
#include <optional>
#include <stdexcept>

#include "shell/game.h"
#include "shell/numform.h"
#include "shell/shell.h"

namespace gm {

namespace {

constexpr const char* kProgress = "\\progress.ini";

// A speech mode no Tab press ever produces, taken for a value that is text or out of all measure, so
// that sayit delivers nothing and the next Tab lands on the voice.
constexpr int kNoMode = -1;

// Settings are small whole numbers; anything beyond this range is damage, not a setting.
constexpr double kLowest = -32768, kHighest = 32767;

std::optional<int> wholenumber(const DataValue& v) {
    if (v.kind == DataValue::Kind::text) return std::nullopt;
    double r = std::round(v.as_number());  // an empty line counts as 0
    if (!(r >= kLowest && r <= kHighest)) return std::nullopt;
    return static_cast<int>(r);
}

}  // namespace

void loadprogress(Game& g) {
    Files& f = g.p.files();
    std::string path = writablepath(g, kProgress);
    if (!f.exists(path)) return;  // first start: the defaults stay
    Files::Oversize over;
    auto lines = f.read_lines_within(path, kSettingsFileLimits, over);
    if (over != Files::Oversize::no) throw std::runtime_error("progress.ini is too long.");
    if (!lines) throw std::runtime_error("progress.ini could not be read.");
    if (lines->empty()) throw std::runtime_error("progress.ini is too short.");
    g.speech.speechmode = wholenumber(readdata((*lines)[0])).value_or(kNoMode);
    if (lines->size() < 2) throw std::runtime_error("progress.ini is too short.");
    auto rate = wholenumber(readdata((*lines)[1]));
    if (!rate) throw std::runtime_error("progress.ini holds no speech rate.");
    g.speech.sapirate = *rate;
}

bool saveprogress(Game& g) {
    return g.p.files().write_beside(writablepath(g, kProgress), kSettingsNewSuffix,
                                    {dataline(g.speech.speechmode), dataline(g.speech.sapirate)});
}

}  // namespace gm
