// A small battlefield for the combat tests: four paths of ten spots, unit types filled in by hand.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/fixture.h"

namespace gm::test {

// A type that strikes for 10 gold a turn at the spot next to it; tests change what they need.
inline UnitType unittype(const std::string& name, int k = kind::soldier) {
    UnitType u;
    u.name = name;
    u.folder = "/units/" + name;
    u.health = 100;
    u.rof = 1;
    u.range = 1;
    u.kind = k;
    u.goldattack = 10;
    return u;
}

struct Field : GameFixture {
    Field() {
        Battlefield& bf = g.bf;
        bf.pathcount = 4;
        bf.maxspots = 10;
        const char* names[] = {"North", "East", "South", "West"};
        for (int p = 1; p <= 4; ++p) {
            bf.pathspots[p] = 10;
            bf.pathname[p] = names[p - 1];
        }
    }
    int add(const UnitType& u) {
        g.units.unittypes[++g.units.unitcount] = u;
        return g.units.unitcount;
    }
    // Sets the five unit entries as hiring or entering does.
    void put(int path, int spot, int type, int side) {
        Battlefield& bf = g.bf;
        bf.occupant[path][spot] = type;
        bf.occupantside[path][spot] = side;
        bf.occupanthealth[path][spot] = g.units.unittypes[type].health;
        bf.attackcharge[path][spot] = 0;
        bf.movecharge[path][spot] = 0;
    }
    void defender(int path, int spot, int type) { put(path, spot, type, 0); }
    void invader(int path, int spot, int type) { put(path, spot, type, 1); }
    double health(int path, int spot) const { return g.bf.occupanthealth[path][spot]; }
    int occupant(int path, int spot) const { return g.bf.occupant[path][spot]; }
    void script(std::initializer_list<double> values) { fake.rnd.values.insert(fake.rnd.values.end(), values); }
    const std::vector<std::string>& lines() const { return g.bf.List1; }
    bool said(const std::string& line) const {
        return std::find(lines().begin(), lines().end(), line) != lines().end();
    }
    int saidcontaining(const std::string& part) const {
        return static_cast<int>(std::count_if(lines().begin(), lines().end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    void newturn() {
        g.bf.List1.clear();
        g.bf.List4.clear();
    }
};

}  // namespace gm::test
