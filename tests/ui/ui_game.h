// A game in progress on the default map, built directly rather than through the menus, for the interface tests.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/cues.h"
#include "platform/fake/fake.h"
#include "tests/support/fixture.h"
#include "ui/ui.h"

namespace gm::test {

// A key as the window system gives it: without a text, what the key types on a US keyboard.
struct Key {
    int keycode;
    int shift = 0;
    std::string text = "";
    bool repeat = false;
    Event event() const { return key_event(keycode, shift, text, repeat); }
};

struct TypeSpec {
    std::string name;
    int value = 1;
    int side = side::both;
    int fluffy = 0, confusion = 0, anger = 0;
    int health = 10;
    double rof = 1000, speed = 1000;  // slow enough that no unit acts or moves unless a test says so
};

struct UiGame : GameFixture {
    UiGame() {
        give_voice();
        for (const char* cue : cue::all_sounds_folder_files) folder.write(relative(cue), "sound");
        wavinit(g, 1);
        defaultmap();
        g.bf.spawnrate = 0.5;  // a game is in progress
        g.menu.currentmenu = menu::none;
    }

    // Four paths of ten spots with the default ground income.
    void defaultmap() {
        static const char* const kNames[] = {"", "North", "East", "South", "West"};
        g.bf.pathcount = 4;
        g.bf.maxspots = 10;
        for (int p = 1; p <= 4; ++p) {
            g.bf.pathspots[p] = 10;
            g.bf.pathname[p] = kNames[p];
            for (int s = 1; s <= 9; ++s) {
                double amount = 2 + 3 * ((s - 1) / 3);
                (s % 3 == 1 ? g.bf.fluffytile : s % 3 == 2 ? g.bf.confusiontile : g.bf.angertile)[p][s] = amount;
            }
        }
    }

    // A unit type appended to the table; its folder holds one placed and one selected sound.
    int addtype(const TypeSpec& spec) {
        int t = ++g.units.unitcount;
        UnitType& u = g.units.unittypes[t];
        u.name = spec.name;
        u.description = spec.name + " description.";
        u.value = spec.value;
        u.side = spec.side;
        u.fluffy = spec.fluffy;
        u.confusion = spec.confusion;
        u.anger = spec.anger;
        u.health = spec.health;
        u.rof = spec.rof;
        u.speed = spec.speed;
        u.folder = contentpath(g, "\\Units\\" + spec.name);
        u.placedsounds = 1;
        u.selectedsounds = 1;
        folder.write("Units/" + spec.name + "/placed1.mp3", "sound");
        folder.write("Units/" + spec.name + "/selected1.mp3", "sound");
        return t;
    }

    void place(int path, int spot, int type, int side = 0) {
        g.bf.occupant[path][spot] = type;
        g.bf.occupantside[path][spot] = side;
        g.bf.occupanthealth[path][spot] = g.units.unittypes[type].health;
    }

    void cursor(int path, int spot) {
        g.cursor.cursorpath = path;
        g.cursor.cursorspot = spot;
    }

    // The keys handled one after another by the key handler; what was spoken meanwhile.
    std::vector<std::string> keys(const std::vector<Key>& ks) {
        fake.transcript.clear();
        for (const Key& k : ks) form_keydown(g, k.event());
        return spoken();
    }
    std::string key(int keycode, int shift = 0) {
        keys({{keycode, shift}});
        return last_spoken();
    }

    // The scripted keys (fake.ev.press) delivered through the window's dispatch until they run out.
    void run() {
        Event e;
        while (!g.shell.quitting && fake.ev.wait(e, -1)) dispatch(g, e);
    }

    std::vector<std::string> wavs() const { return fake.lines("wav: "); }
    // Paths of the MP3 sounds started, without their channel numbers.
    std::vector<std::string> mp3s() const {
        std::vector<std::string> out;
        for (const auto& l : fake.lines("mp3 play ")) out.push_back(l.substr(l.find(": ") + 2));
        return out;
    }
    std::string sound(const char* cue) { return contentpath(g, cue); }

    static std::string relative(std::string stored) {
        for (char& c : stored)
            if (c == '\\') c = '/';
        return stored.substr(1);
    }
};

}  // namespace gm::test
