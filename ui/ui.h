// The player interface: the key handler, the menus, the store, the battle reports and the file chooser.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace gm {

struct Game;

namespace menu {
inline constexpr int none = 0, main = 1, missions = 2, difficulty = 3, report = 5, store = 6, totalreport = 7;
}

// The spoken file chooser while it is open: keys that arrive inside a speech pump reach it too.
struct FileChooser {
    bool open = false;
    bool done = false;
    std::string folder;              // where names are joined, ending in a separator
    std::vector<std::string> files;  // the existing names, ascending
    int index = -1;                  // the file last walked to, -1 before the first arrow
    std::string name;                // the name as chosen or typed so far
    std::string result;              // the full path once Enter accepted, empty when cancelled
    bool saving = false;             // a game is being saved: an existing name is replaced only when confirmed
    std::string replacing;           // the existing name the next Enter replaces
};

// A spoken list laid over the game (the key help, the sound gallery, the options): its lines, walked
// by the arrows.
struct ListOverlay {
    int kind = 0;  // none, help, gallery or options
    int index = 0;
    size_t boxes = 0;                 // message boxes open when it opened: a box opened later comes first
    std::vector<std::string> lines;   // spoken
    std::vector<std::string> sounds;  // the gallery's sound of each line, as stored
    std::vector<int> rows;            // the options' rows shown, by their place in the options' table
};
namespace overlay {
inline constexpr int none = 0, help = 1, gallery = 2, options = 3;
}

struct MenuState {
    int currentmenu = 1;  // the open menu, store or report (menu::), or menu::none on the battlefield
    int menuchoice = 0;   // the item of it the player is on, 1-based; 0 before the first key
    int returnmenu = 0;   // the place the open menu was opened from, where leaving it goes back to
    FileChooser chooser;
    ListOverlay overlay;
    int heldplace = -1;  // where the last key went down: its repeats act there only
    // When the battle report's length is said: right after "Battle report", once a long turn is over
    // (it goes on between keys), or not at all, as a key came before the turn was over.
    enum class ReportSize { afteropening, atturnend, keycame };
    ReportSize reportsize = ReportSize::afteropening;
    std::vector<std::string> optionlines;  // options.ini as last read or written, its unknown lines included
};

// The KeyDown event of the main window, for every place: message boxes, the file chooser, the menus,
// the store, the reports and the battlefield. The key table says who answers.
void form_keydown(Game& g, const Event& key);
// A key without a typed character and not repeated (tests, benchmarks).
void form_keydown(Game& g, int keycode, int shift);
// Adds unit type t to the store's list (List2), after every type of a value not above its own.
void addtolist2(Game& g, int t);
// The keys that work everywhere, also in menus: Tab (speech mode), plus and minus (voice rate), and
// the function keys. True when the key was one of them and has been handled.
bool speechkey(Game& g, int keycode, int shift);
void nextspeechmode(Game& g);
void raiserate(Game& g);
void lowerrate(Game& g);
// options.ini: every row's default, then what the file gives (at start-up, before the voice speaks).
// Without the file, the volumes of an earlier version's volume.ini are taken once.
void loadoptions(Game& g);
bool saveoptions(Game& g);
int optionrows();  // how many rows the options have
// The saved choice of voice, module and pitch, handed to the voice as it comes up (nothing when the
// defaults stand); then, once the voice has answered, a saved voice or module the engine no longer
// offers gives way to the default, said in one line.
void applyvoicechoice(Game& g);
void checkvoicechoice(Game& g);
// Says where the player is now, as a hint (after a store, a report, a message box or a list closes).
void saywherenow(Game& g);
// The spoken file chooser, opened in `folder`: the chosen full path, or empty when cancelled.
// When `saving`, Enter on an existing name asks first and only a second Enter accepts it.
std::string choosefile(Game& g, const std::string& folder, bool saving = false);

}  // namespace gm
