// The report lines of strikes, wounds and deaths: the unit's own phrases or the default sentences, with a sound.
#include <cctype>
#include <string>

#include "battle/battle.h"
#include "battle/combat.h"
#include "content/content.h"
#include "shell/shell.h"

namespace gm {
namespace {

using combat::choose;
using combat::unitat;

// A sound tag text that names no sound of the family ends the search after this many draws.
constexpr int kTagDraws = 199;

struct Placeholders {
    std::string n, t, c, d;
    bool striking;  // strike and kill phrases fill in the target and the damage as well
};

// Replaces every occurrence, going on after the text put in, as the placeholders are filled one by one;
// once the text is longer than `most`, what follows would be cut off anyway, and is left as it is.
void replaceall(std::string& text, const std::string& what, const std::string& with, size_t most) {
    for (size_t at = text.find(what); at != std::string::npos && at <= most; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// Names put in may hold placeholders themselves, so each step could multiply the length; a line is
// kept within what the player can be told (sayit cuts there anyway), with room for a placeholder
// that the cut would split. Filling stops at that length: a phrase of a thousand placeholders for a
// name of hundreds of bytes would otherwise be megabytes of copying per line.
std::string fillin(std::string text, const Placeholders& ph) {
    auto fill = [&text](const char* what, const std::string& with) {
        replaceall(text, what, with, kMaxSpokenBytes + 2);
        if (text.size() > kMaxSpokenBytes + 2) text.resize(kMaxSpokenBytes + 2);
    };
    fill("$n", ph.n);
    if (ph.striking) fill("$t", ph.t);
    fill("$c", ph.c);
    if (ph.striking) fill("$d", ph.d);
    return std::string(cuttext(text, kMaxSpokenBytes));
}

bool hastag(const std::string& tags, int n) {
    std::string lower = tags;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string tag = "[";
    tag += numtext(n);
    tag += ']';
    return lower.find(tag) != std::string::npos;
}

// The sound number for a phrase. The first draw stands only for a phrase without tags; a phrase with
// tags draws again, up to 199 times, until the tags name the sound, and keeps the last draw if none does.
int tagsound(Game& g, const std::string& tags, int count) {
    int n = choose(g, count);
    if (tags.empty()) return n;
    for (int draw = 0; draw < kTagDraws; ++draw) {
        n = choose(g, count);
        if (hastag(tags, n)) break;
    }
    return n;
}

// One phrase of the set, filled in, with its sound from the unit's family.
void phraseevent(Game& g, const UnitType& speaker, const PhraseSet& set, const Placeholders& ph, const char* family,
                 int soundcount) {
    const Phrase& phrase = set.items[choose(g, set.count()) - 1];
    int n = tagsound(g, phrase.sounds, soundcount);
    // Past the turn's bound the line is not made; the draws for it are, so the game plays on alike.
    if (reportcut(g)) return addevent(g, {}, {});
    std::string sound;
    sound.reserve(speaker.folder.size() + std::char_traits<char>::length(family) + 16);
    sound += speaker.folder;
    sound += family;
    appendnumtext(sound, n);
    sound += ".mp3";
    addevent(g, fillin(phrase.text, ph), std::move(sound));
}

void appendplace(std::string& text, Game& g, int path, int spot) {
    text += g.bf.pathname[path];
    text += ", spot ";
    appendnumtext(text, spot);
}

std::string place(Game& g, int path, int spot) {
    std::string text;
    appendplace(text, g, path, spot);
    return text;
}

std::string asspoken(const UnitType& u, bool invader) { return (invader ? "invader " : "") + u.name; }

}  // namespace

void attackmessage(Game& g, int attackerspot, int attackerpath, int targetspot, int targetpath, double damage) {
    const UnitType* a = unitat(g, attackerpath, attackerspot);
    const UnitType* t = unitat(g, targetpath, targetspot);
    if (!a || !t) return;
    bool invader = g.bf.occupantside[attackerpath][attackerspot] == fieldside::invader;
    bool survived = g.bf.occupanthealth[targetpath][targetspot] > 0;
    const PhraseSet& phrases = survived ? a->attackphrases : a->killphrases;
    if (phrases.count() == 0 && reportcut(g)) {
        unitsound(g, g.bf.occupant[attackerpath][attackerspot], soundfamily::attack);  // its draw, as if it were made
        return addevent(g, {}, {});
    }
    if (phrases.count() > 0) {
        Placeholders ph{asspoken(*a, invader), asspoken(*t, !invader), place(g, targetpath, targetspot),
                        numtext(damage), true};
        phraseevent(g, *a, phrases, ph, soundfamily::attack, a->attacksounds);
        return;
    }
    // One string, appended to: a full field makes thousands of these lines a turn, and the longest
    // words and numbers fit in what is reserved.
    std::string text;
    text.reserve(128 + a->name.size() + t->name.size() + g.bf.pathname[attackerpath].size());
    const bool place_first = survived || !invader;  // an invader's kill line starts with its name
    if (place_first) {
        text += "At ";
        appendplace(text, g, attackerpath, attackerspot);
        text += ", ";
    }
    if (invader) text += "invader ";
    text += a->name;
    text +=
        survived ? (invader ? " attacks " : " attacks the invader ") : (invader ? " kills " : " kills the invader ");
    text += t->name;
    text += " at spot ";
    appendnumtext(text, targetspot);
    text += survived ? ", dealing " : ", after dealing ";
    appendnumtext(text, damage);
    text += " damage!";
    addevent(g, std::move(text), unitsound(g, g.bf.occupant[attackerpath][attackerspot], soundfamily::attack));
}

namespace {

// The wound and death lines: the unit's own phrase, or "<name> at North, spot 3" + the default ending.
void ownmessage(Game& g, int spot, int path, PhraseSet UnitType::*phrases, const char* family,
                int UnitType::*soundcount, const char* before, const char* after) {
    const UnitType* u = unitat(g, path, spot);
    if (!u) return;
    bool invader = g.bf.occupantside[path][spot] == fieldside::invader;
    if ((u->*phrases).count() > 0) {
        Placeholders ph{asspoken(*u, invader), "", place(g, path, spot), "", false};
        phraseevent(g, *u, u->*phrases, ph, family, u->*soundcount);
        return;
    }
    if (reportcut(g)) {
        unitsound(g, g.bf.occupant[path][spot], family);  // its draw, as if the line were made
        return addevent(g, {}, {});
    }
    std::string text;
    text.reserve(u->name.size() + g.bf.pathname[path].size() + 80);  // the words of both lines fit
    if (invader) text += "Invader ";
    text += u->name;
    text += before;
    appendplace(text, g, path, spot);
    text += after;
    addevent(g, std::move(text), unitsound(g, g.bf.occupant[path][spot], family));
}

}  // namespace

void hurtmessage(Game& g, int spot, int path) {
    ownmessage(g, spot, path, &UnitType::hurtphrases, soundfamily::hurt, &UnitType::hurtsounds, " at ",
               " has fallen below 50% health.");
}

void killedmessage(Game& g, int spot, int path) {
    ownmessage(g, spot, path, &UnitType::killedphrases, soundfamily::killed, &UnitType::killedsounds,
               " falls down dead at ", ".");
}

}  // namespace gm
