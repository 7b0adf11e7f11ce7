// The key table and the key handler that follows it: global keys first, then the keys of the place.
#include "ui/keytable.h"

#include <algorithm>
#include <iterator>

#include "audio/audio.h"
#include "battle/battle.h"
#include "content/content.h"
#include "shell/game.h"
#include "shell/shell.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

using P = Place;
constexpr int any = kAnyMods;

void field(Game& g, const Event& k) { movecursor(g, k.keycode); }
bool ingame(const Game& g) { return g.bf.spawnrate != 0; }

// Held keys: Enter, Shift+Enter and Space act once however long they are held, and so does every key of a
// message box; walking keys, the voice rate, Backspace and typed characters go on with the repeats.
constexpr bool once = false, again = true;

const KeyEntry kKeys[] = {
    // Everywhere, before the place's own keys.
    {P::global, vk::tab, any, "Tab", "change the speech mode", once, [](Game& g, const Event&) { nextspeechmode(g); }},
    {P::global, vk::control, any, "Control", "stop speech: silence what the voice is saying", once,
     [](Game& g, const Event&) { stopspeech(g); }},
    {P::global, vk::plus, any, "Plus", "raise the voice rate", again, [](Game& g, const Event&) { raiserate(g); }},
    {P::global, vk::numpad_plus, any, "Keypad plus", "raise the voice rate", again,
     [](Game& g, const Event&) { raiserate(g); }},
    {P::global, vk::minus, any, "Minus", "lower the voice rate", again, [](Game& g, const Event&) { lowerrate(g); },
     P::chooser},
    {P::global, vk::numpad_minus, any, "Keypad minus", "lower the voice rate", again,
     [](Game& g, const Event&) { lowerrate(g); }},
    {P::global, vk::f1, any, "F1", "help: where you are and the keys that work there", once,
     [](Game& g, const Event&) { openhelp(g); }},
    {P::global, vk::f2, any, "F2", "say the last message again", once, [](Game& g, const Event&) { repeatlast(g); }},
    {P::global, vk::f3, any, "F3", "step back through the last 100 messages", again,
     [](Game& g, const Event&) { historywalk(g, -1); }},
    {P::global, vk::f4, any, "F4", "step forward through the last 100 messages", again,
     [](Game& g, const Event&) { historywalk(g, 1); }},
    {P::global, vk::f5, any, "F5", "where am I", once, [](Game& g, const Event&) { whereami(g); }},
    {P::global, vk::f6, any, "F6", "the invader nearest your base on each path, and how many are still to come", once,
     [](Game& g, const Event&) { threats(g); }, P::global, ingame},
    {P::global, vk::f7, any, "F7", "effects quieter", again, [](Game& g, const Event&) { stepvolume(g, false, -10); }},
    {P::global, vk::f8, any, "F8", "effects louder", again, [](Game& g, const Event&) { stepvolume(g, false, 10); }},
    {P::global, vk::f9, any, "F9", "music quieter", again, [](Game& g, const Event&) { stepvolume(g, true, -10); }},
    {P::global, vk::f10, any, "F10", "music louder", again, [](Game& g, const Event&) { stepvolume(g, true, 10); }},
    {P::global, vk::f11, any, "F11", "the sound gallery: every sound of the game by what it means", once,
     [](Game& g, const Event&) { opengallery(g); }},
    {P::global, vk::f12, any, "F12", "the options: hints, the volumes of the effects, the music and the voice", once,
     [](Game& g, const Event&) { openoptions(g); }},

    {P::battlefield, vk::up, 0, "Up arrow", "the previous path", again, field},
    {P::battlefield, vk::down, 0, "Down arrow", "the next path", again, field},
    {P::battlefield, vk::left, 0, "Left arrow", "one spot nearer your base", again, field},
    {P::battlefield, vk::right, 0, "Right arrow", "one spot farther from your base", again, field},
    {P::battlefield, vk::left, mod::ctrl, "Ctrl+Left arrow", "the next occupied spot nearer your base", again,
     [](Game& g, const Event&) { jumpoccupied(g, -1); }},
    {P::battlefield, vk::right, mod::ctrl, "Ctrl+Right arrow", "the next occupied spot farther from your base", again,
     [](Game& g, const Event&) { jumpoccupied(g, 1); }},
    {P::battlefield, 'P', 0, "P", "this path: its length, where invaders enter, and who stands on it", again,
     [](Game& g, const Event&) { pathoverview(g); }},
    {P::battlefield, vk::space, 0, "Space", "hire a defender for this spot", once,
     [](Game& g, const Event&) { hire(g); }},
    {P::battlefield, 'Z', 0, "Z", "your fluffy, confusion and anger points", again,
     [](Game& g, const Event&) { resources(g); }},
    {P::battlefield, 'Z', mod::shift, "Shift+Z", "what your defenders will earn next turn", again,
     [](Game& g, const Event&) { forecast(g); }},
    {P::battlefield, 'X', 0, "X", "the turn number", again, [](Game& g, const Event&) { turnnumber(g); }},
    {P::battlefield, 'X', mod::shift, "Shift+X", "open the total battle report", once,
     [](Game& g, const Event&) { opentotalreport(g); }},
    {P::battlefield, vk::enter, 0, "Enter", "how to end your turn", once, [](Game& g, const Event&) { turnhint(g); }},
    {P::battlefield, vk::enter, mod::shift, "Shift+Enter", "end your turn", once,
     [](Game& g, const Event&) { finishturn(g); }},
    {P::battlefield, vk::escape, any, "Escape", "open the main menu", once,
     [](Game& g, const Event&) { openmainmenu(g); }},

    {P::mainmenu, vk::up, 0, "Up arrow", "the previous item", again, mainmenukey},
    {P::mainmenu, vk::down, 0, "Down arrow", "the next item", again, mainmenukey},
    {P::mainmenu, vk::left, 0, "Left arrow", "the previous item", again, mainmenukey},
    {P::mainmenu, vk::right, 0, "Right arrow", "the next item", again, mainmenukey},
    {P::mainmenu, vk::home, 0, "Home", "the first item", again, mainmenukey},
    {P::mainmenu, vk::end, 0, "End", "the last item", again, mainmenukey},
    {P::mainmenu, vk::enter, 0, "Enter", "choose the item", once, mainmenukey},
    {P::mainmenu, vk::enter, mod::shift, "Shift+Enter", "close the current game, on its item", once, mainmenukey,
     P::global, ingame},
    {P::mainmenu, vk::escape, any, "Escape", "back to the game in progress", once, mainmenuescape, P::global, ingame},
    {P::mainmenu, vk::space, any, "Space", "say the item", once, mainmenukey},
    {P::mainmenu, kAnyKey, any, "Any other key", "say the item", again, mainmenukey},

    {P::missions, vk::up, 0, "Up arrow", "the previous mission", again, missionmenukey},
    {P::missions, vk::down, 0, "Down arrow", "the next mission", again, missionmenukey},
    {P::missions, vk::left, 0, "Left arrow", "the previous mission", again, missionmenukey},
    {P::missions, vk::right, 0, "Right arrow", "the next mission", again, missionmenukey},
    {P::missions, vk::home, 0, "Home", "the first item", again, missionmenukey},
    {P::missions, vk::end, 0, "End", "the last item", again, missionmenukey},
    {P::missions, vk::enter, any, "Enter", "choose the mission", once, missionmenukey},
    {P::missions, vk::space, any, "Space", "say the item", once, missionmenukey},
    {P::missions, kAnyKey, any, "Any other key", "say the item", again, missionmenukey},

    {P::difficulty, vk::up, 0, "Up arrow", "the previous difficulty", again, difficultymenukey},
    {P::difficulty, vk::down, 0, "Down arrow", "the next difficulty", again, difficultymenukey},
    {P::difficulty, vk::left, 0, "Left arrow", "the previous difficulty", again, difficultymenukey},
    {P::difficulty, vk::right, 0, "Right arrow", "the next difficulty", again, difficultymenukey},
    {P::difficulty, vk::home, 0, "Home", "the first item", again, difficultymenukey},
    {P::difficulty, vk::end, 0, "End", "the last item", again, difficultymenukey},
    {P::difficulty, vk::enter, any, "Enter", "start the game at this difficulty", once, difficultymenukey},
    {P::difficulty, vk::space, any, "Space", "say the item", once, difficultymenukey},
    {P::difficulty, kAnyKey, any, "Any other key", "say the item", again, difficultymenukey},

    {P::store, vk::up, 0, "Up arrow", "the previous defender", again, storekey},
    {P::store, vk::down, 0, "Down arrow", "the next defender", again, storekey},
    {P::store, vk::left, 0, "Left arrow", "the previous defender", again, storekey},
    {P::store, vk::right, 0, "Right arrow", "the next defender", again, storekey},
    {P::store, vk::home, 0, "Home", "the first defender", again, storekey},
    {P::store, vk::end, 0, "End", "the last item, return to game", again, storekey},
    {P::store, vk::enter, 0, "Enter", "how to buy, and the keys for the details", once, storekey},
    {P::store, vk::enter, mod::shift, "Shift+Enter", "buy this defender for the spot", once, storekey},
    {P::store, vk::escape, any, "Escape", "leave the store", once, leavestore},
    {P::store, '1', any, "1", "health and defense", again, storekey},
    {P::store, '2', any, "2", "attack", again, storekey},
    {P::store, '3', any, "3", "battling this unit as an enemy", again, storekey},
    {P::store, vk::space, any, "Space", "say the item", once, storekey},
    {P::store, kAnyKey, any, "A letter", "the next defender whose name begins with it; any other key says the item",
     again, storekey},

    {P::report, vk::up, 0, "Up arrow", "the previous line", again, reportkey},
    {P::report, vk::down, 0, "Down arrow", "the next line", again, reportkey},
    {P::report, vk::left, 0, "Left arrow", "the previous line", again, reportkey},
    {P::report, vk::right, 0, "Right arrow", "the next line", again, reportkey},
    {P::report, vk::home, 0, "Home", "the first line", again, reportkey},
    {P::report, vk::end, 0, "End", "the last item, close battle report", again, reportkey},
    {P::report, vk::enter, any, "Enter", "close the report, on its last item", once, reportkey},
    {P::report, vk::space, any, "Space", "say the line", once, reportkey},
    {P::report, kAnyKey, any, "Any other key", "say the line", again, reportkey},

    {P::totalreport, vk::up, 0, "Up arrow", "the previous line", again, reportkey},
    {P::totalreport, vk::down, 0, "Down arrow", "the next line", again, reportkey},
    {P::totalreport, vk::left, 0, "Left arrow", "the previous line", again, reportkey},
    {P::totalreport, vk::right, 0, "Right arrow", "the next line", again, reportkey},
    {P::totalreport, vk::home, 0, "Home", "the first line", again, reportkey},
    {P::totalreport, vk::end, 0, "End", "the last item, close total battle report", again, reportkey},
    {P::totalreport, vk::enter, any, "Enter", "close the report, on its last item", once, reportkey},
    {P::totalreport, vk::escape, any, "Escape", "close the report", once, totalreportescape},
    {P::totalreport, vk::space, any, "Space", "say the line", once, reportkey},
    {P::totalreport, kAnyKey, any, "Any other key", "say the line", again, reportkey},

    {P::chooser, vk::up, any, "Up arrow", "the previous saved game", again,
     [](Game& g, const Event&) { chooserwalk(g, -1); }},
    {P::chooser, vk::down, any, "Down arrow", "the next saved game", again,
     [](Game& g, const Event&) { chooserwalk(g, 1); }},
    {P::chooser, vk::home, any, "Home", "the first saved game", again,
     [](Game& g, const Event&) { chooserends(g, false); }},
    {P::chooser, vk::end, any, "End", "the last saved game", again, [](Game& g, const Event&) { chooserends(g, true); }},
    {P::chooser, vk::left, any, "Left arrow", "read the name", again,
     [](Game& g, const Event&) { chooserreadname(g); }},
    {P::chooser, vk::right, any, "Right arrow", "read the name", again,
     [](Game& g, const Event&) { chooserreadname(g); }},
    {P::chooser, vk::back, any, "Backspace", "delete the last character of the name", again,
     [](Game& g, const Event&) { chooserback(g); }},
    {P::chooser, vk::enter, any, "Enter", "accept the name", once, [](Game& g, const Event&) { chooseraccept(g); }},
    {P::chooser, vk::escape, any, "Escape", "cancel", once, [](Game& g, const Event&) { chooserescape(g); }},
    {P::chooser, vk::space, any, "Space", "type a space", once, choosertype},
    {P::chooser, vk::minus, any, "Minus", "type a dash, or with Shift an underscore", again, choosertype},
    {P::chooser, kAnyKey, any, "Typing", "add the character to the name", again, choosertype},

    {P::msgbox, vk::enter, any, "Enter", "close the message", once, [](Game& g, const Event&) { answerbox(g); }},
    {P::msgbox, vk::space, any, "Space", "close the message", once, [](Game& g, const Event&) { answerbox(g); }},
    {P::msgbox, vk::escape, any, "Escape", "close the message", once, [](Game& g, const Event&) { answerbox(g); }},
    {P::msgbox, kAnyKey, any, "Any other key", "say the message again", once,
     [](Game& g, const Event&) { repeatbox(g); }},

    {P::help, vk::up, any, "Up arrow", "the previous key", again,
     [](Game& g, const Event& k) { helpwalk(g, k.keycode); }},
    {P::help, vk::down, any, "Down arrow", "the next key", again,
     [](Game& g, const Event& k) { helpwalk(g, k.keycode); }},
    {P::help, vk::left, any, "Left arrow", "the previous key", again,
     [](Game& g, const Event& k) { helpwalk(g, k.keycode); }},
    {P::help, vk::right, any, "Right arrow", "the next key", again,
     [](Game& g, const Event& k) { helpwalk(g, k.keycode); }},
    {P::help, vk::home, any, "Home", "the first key", again, [](Game& g, const Event& k) { helpwalk(g, k.keycode); }},
    {P::help, vk::end, any, "End", "the last key", again, [](Game& g, const Event& k) { helpwalk(g, k.keycode); }},
    {P::help, vk::escape, any, "Escape", "leave the help", once, [](Game& g, const Event&) { closehelp(g); }},
    {P::help, vk::f1, any, "F1", "leave the help", once, [](Game& g, const Event&) { closehelp(g); }},

    {P::gallery, vk::up, any, "Up arrow", "the previous sound", again,
     [](Game& g, const Event& k) { gallerywalk(g, k.keycode); }},
    {P::gallery, vk::down, any, "Down arrow", "the next sound", again,
     [](Game& g, const Event& k) { gallerywalk(g, k.keycode); }},
    {P::gallery, vk::left, any, "Left arrow", "the previous sound", again,
     [](Game& g, const Event& k) { gallerywalk(g, k.keycode); }},
    {P::gallery, vk::right, any, "Right arrow", "the next sound", again,
     [](Game& g, const Event& k) { gallerywalk(g, k.keycode); }},
    {P::gallery, vk::home, any, "Home", "the first sound", again,
     [](Game& g, const Event& k) { gallerywalk(g, k.keycode); }},
    {P::gallery, vk::end, any, "End", "the last sound", again,
     [](Game& g, const Event& k) { gallerywalk(g, k.keycode); }},
    {P::gallery, vk::enter, any, "Enter", "play the sound", once, [](Game& g, const Event&) { galleryplay(g); }},
    {P::gallery, vk::escape, any, "Escape", "leave the gallery", once, [](Game& g, const Event&) { closegallery(g); }},
    {P::gallery, vk::f11, any, "F11", "leave the gallery", once, [](Game& g, const Event&) { closegallery(g); }},

    {P::options, vk::up, any, "Up arrow", "the previous option", again,
     [](Game& g, const Event& k) { optionswalk(g, k.keycode); }},
    {P::options, vk::down, any, "Down arrow", "the next option", again,
     [](Game& g, const Event& k) { optionswalk(g, k.keycode); }},
    {P::options, vk::home, any, "Home", "the first option", again,
     [](Game& g, const Event& k) { optionswalk(g, k.keycode); }},
    {P::options, vk::end, any, "End", "the last option", again,
     [](Game& g, const Event& k) { optionswalk(g, k.keycode); }},
    {P::options, vk::left, any, "Left arrow", "less: a lower value, or on and off", again,
     [](Game& g, const Event& k) { optionchange(g, k.keycode); }},
    {P::options, vk::right, any, "Right arrow", "more: a higher value, or on and off", again,
     [](Game& g, const Event& k) { optionchange(g, k.keycode); }},
    {P::options, vk::enter, any, "Enter", "the next value, round from the highest to the lowest", once,
     [](Game& g, const Event& k) { optionchange(g, k.keycode); }},
    {P::options, vk::f1, any, "F1", "what the option does", once, [](Game& g, const Event&) { optionexplain(g); }},
    {P::options, vk::escape, any, "Escape", "leave the options", once, [](Game& g, const Event&) { closeoptions(g); }},
    {P::options, vk::f12, any, "F12", "leave the options", once, [](Game& g, const Event&) { closeoptions(g); }},
};

bool matches(const KeyEntry& k, const Event& key) {
    return k.keycode == key.keycode && (k.mods == kAnyMods || k.mods == key.shift);
}

void act(Game& g, const KeyEntry& k, const Event& key) {
    if (key.repeat && !k.repeats) return;
    k.run(g, key);
}

}  // namespace

std::span<const KeyEntry> keytable() { return kKeys; }

const KeyEntry* findkey(Place place, const Event& key) {
    const KeyEntry* fallback = nullptr;
    for (const KeyEntry& k : kKeys) {
        if (k.place != place) continue;
        if (matches(k, key)) return &k;
        if (k.keycode == kAnyKey && !fallback) fallback = &k;
    }
    return fallback;
}

const KeyEntry* findglobal(Place at, const Event& key) {
    for (const KeyEntry& k : kKeys)
        if (k.place == Place::global && matches(k, key)) return k.except == at ? nullptr : &k;
    return nullptr;
}

bool actsnow(const KeyEntry& k, const Game& g) { return !k.when || k.when(g); }

bool overlayplace(Place place) { return place == Place::help || place == Place::gallery || place == Place::options; }

// Control alone is the one exception: it stops speech, as it does in every screen reader.
bool lonemodifier(int keycode) { return keycode == vk::shift || keycode == vk::alt; }

Place currentplace(const Game& g) {
    const auto& o = g.menu.overlay;
    if (o.kind != overlay::none && o.boxes == g.shell.boxes.size())
        return o.kind == overlay::help ? Place::help : o.kind == overlay::gallery ? Place::gallery : Place::options;
    if (!g.shell.boxes.empty()) return Place::msgbox;
    if (g.menu.chooser.open) return g.menu.chooser.done ? Place::global : Place::chooser;
    switch (g.menu.currentmenu) {
        case menu::none:
            return Place::battlefield;
        case menu::main:
            return Place::mainmenu;
        case menu::missions:
            return Place::missions;
        case menu::difficulty:
            return Place::difficulty;
        case menu::store:
            return Place::store;
        case menu::report:
            return Place::report;
        case menu::totalreport:
            return Place::totalreport;
        default:
            return Place::global;  // a menu number no key leads to: only the global keys answer
    }
}

std::string placename(Place place) {
    switch (place) {
        case Place::battlefield:
            return "Battlefield.";
        case Place::mainmenu:
            return "Main menu.";
        case Place::missions:
            return "Mission menu.";
        case Place::difficulty:
            return "Difficulty menu.";
        case Place::store:
            return "Store.";
        case Place::report:
            return "Battle report.";
        case Place::totalreport:
            return "Total battle report.";
        case Place::chooser:
            return "File chooser.";
        case Place::msgbox:
            return "Message box.";
        case Place::help:
            return "Help.";
        case Place::gallery:
            return "Sound gallery.";
        case Place::options:
            return "Options.";
        case Place::global:
            break;
    }
    return "";
}

std::string helpline(const KeyEntry& k) { return std::string(k.name) + ": " + k.does + "."; }

void form_keydown(Game& g, const Event& key) {
    if (g.speech.sendingkeys == 1 || lonemodifier(key.keycode)) return;
    g.speech.titlejoins = false;  // what the title shows was said before this key
    if (workunfinished(g)) {
        if (g.menu.reportsize == MenuState::ReportSize::atturnend)
            g.menu.reportsize = MenuState::ReportSize::keycame;  // the key is heard instead
        if (!readswrittenline(g, key)) finishwork(g);
    }
    const Place place = currentplace(g);
    // A held key's repeats never follow it into the place its first press opened (a store, a report).
    if (!key.repeat)
        g.menu.heldplace = static_cast<int>(place);
    else if (g.menu.heldplace != static_cast<int>(place))
        return;
    if (g.speech.historyat >= 0 && key.keycode != vk::f3 && key.keycode != vk::f4 && key.keycode != vk::control)
        g.speech.historyat = -1;
    // A list laid over the game answers its own keys first (Escape, F1 in the help); every other
    // global key works there as it does everywhere.
    if (overlayplace(place))
        if (const KeyEntry* k = findkey(place, key)) {
            act(g, *k, key);
            return;
        }
    if (const KeyEntry* k = findglobal(place, key)) {
        act(g, *k, key);
        return;
    }
    if (place == Place::global || overlayplace(place)) return;
    if (const KeyEntry* k = findkey(place, key)) act(g, *k, key);
}

void form_keydown(Game& g, int keycode, int shift) {
    Event key;
    key.kind = EventKind::key;
    key.keycode = keycode;
    key.shift = shift;
    form_keydown(g, key);
}

bool speechkey(Game& g, int keycode, int shift) {
    Event key;
    key.kind = EventKind::key;
    key.keycode = keycode;
    key.shift = shift;
    const KeyEntry* k = findglobal(Place::battlefield, key);
    if (!k) return false;
    k->run(g, key);
    return true;
}

}  // namespace gm
