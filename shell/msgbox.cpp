// The message box: drawn in the window for onlookers, spoken through the speech output for the
// player, and answered from the keyboard like everything else in the game.
#include <algorithm>

#include "platform/utf8.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/screen.h"
#include "shell/shell.h"

namespace gm {

namespace {

constexpr Rgb kBody{224, 224, 224}, kFrame{0, 0, 0}, kTitleBar{0, 0, 128}, kTitleText{255, 255, 255}, kText{0, 0, 0},
    kIcon{192, 0, 0};
// The window's font is not measured here; these are generous sizes for it.
constexpr int kCharWidth = 9, kLineHeight = 20, kPad = 12, kTitleHeight = 24, kButtonW = 80, kButtonH = 26,
              kIconSize = 32;

// Lines of at most `columns` characters, broken between words where possible.
std::vector<std::string> wrap(const std::string& text, size_t columns) {
    columns = std::max<size_t>(columns, 1);
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string rest = text.substr(start, end - start);
        if (!rest.empty() && rest.back() == '\r') rest.pop_back();
        do {
            if (utf8::characters(rest) <= columns) {
                out.push_back(rest);
                break;
            }
            // The byte length of the first `columns` characters, so a long word is never cut inside one.
            size_t cut = utf8::char_offset(rest, columns);
            size_t space = rest.rfind(' ', cut);
            if (space != std::string::npos && space > 0) cut = space;
            out.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        } while (!rest.empty());
        start = end + 1;
    }
    return out;
}

void draw(Game& g, const OpenBox& box) {
    Canvas& c = g.p.canvas();
    int cw = c.client_width(), ch = c.client_height();
    int width = std::clamp(cw - 2 * kPad, 120, 620);
    int textleft = kPad + (box.error_icon ? kIconSize + kPad : 0);
    auto lines = wrap(box.text, static_cast<size_t>(std::max(width - textleft - kPad, kCharWidth) / kCharWidth));
    int textheight = std::max(static_cast<int>(lines.size()) * kLineHeight, box.error_icon ? kIconSize : 0);
    int height = kTitleHeight + kPad + textheight + kPad + kButtonH + kPad;
    int x = std::max((cw - width) / 2, 0), y = std::max((ch - height) / 2, 0);

    c.fill_rect(x, y, x + width - 1, y + height - 1, kBody);
    c.outline_rect(x, y, x + width - 1, y + height - 1, kFrame);
    c.fill_rect(x + 1, y + 1, x + width - 2, y + kTitleHeight - 1, kTitleBar);
    c.text(x + kPad / 2, y + 4, box.title.empty() ? std::string("Grindlemoor") : box.title, kTitleText);
    int top = y + kTitleHeight + kPad;
    if (box.error_icon) {
        c.fill_rect(x + kPad, top, x + kPad + kIconSize - 1, top + kIconSize - 1, kIcon);
        c.text(x + kPad + kIconSize / 2 - 4, top + kIconSize / 2 - 9, "X", kTitleText);
    }
    for (size_t i = 0; i < lines.size(); ++i)
        c.text(x + textleft, top + static_cast<int>(i) * kLineHeight, lines[i], kText);
    int bx = x + (width - kButtonW) / 2, by = y + height - kPad - kButtonH;
    c.outline_rect(bx, by, bx + kButtonW - 1, by + kButtonH - 1, kFrame);
    c.text(bx + kButtonW / 2 - kCharWidth, by + 4, "OK", kText);
    c.present();
}

// Waits for the box's answer. Its keys come through the key table like every other key (the global
// keys work here too); every other event is served as the main loop would serve it.
void answer(Game& g, size_t depth) {
    Event e;
    while (!g.shell.quitting && g.shell.boxes.size() >= depth && !g.shell.boxes[depth - 1].answered) {
        if (!waitevent(g, e, -1)) return;  // no key can come any more
        dispatch(g, e);
    }
}

}  // namespace

void answerbox(Game& g) {
    if (!g.shell.boxes.empty()) g.shell.boxes.back().answered = true;
}

void repeatbox(Game& g) {
    if (!g.shell.boxes.empty()) sayit(g, std::string(g.shell.boxes.back().text));
}

void drawmsgbox(Game& g) { g.shell.boxstale = true; }

void paintmsgbox(Game& g) {
    if (!g.shell.boxes.empty()) quietly([&] { draw(g, g.shell.boxes.back()); });
}

void msgbox(Game& g, const std::string& text, const std::string& title, bool error_icon) {
    if (g.shell.deferboxes) {
        g.shell.deferred.push_back({text, title, error_icon});
        return;
    }
    g.shell.boxes.push_back({text, title, error_icon});
    const size_t depth = g.shell.boxes.size();
    drawmsgbox(g);
    // Without a voice that can speak it the box would only be seen: like every text said while the
    // voice is missing or failing, its text goes to the title, where a screen reader finds it.
    sayit(g, text);
    answer(g, depth);
    g.shell.boxes.pop_back();
    quietly([&] { drawscreen(g); });  // what the box covered
    drawmsgbox(g);                    // an outer box still waiting
    if (g.shell.boxes.empty() && g.shell.handlers.boxclosed && !g.shell.quitting)
        quietly([&] { g.shell.handlers.boxclosed(g); });
}

}  // namespace gm
