// The unit-type table read from the unit folders, the unit rating, and the mission list and maps.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "content/kinds.h"

namespace gm {

struct Game;

inline constexpr int kMaxUnits = 555;
inline constexpr int kMaxMissions = 555;
inline constexpr int kMaxPhrases = 100;

// A unit picture is a square of this many pixels: its slot in the strip and its block in a cell.
inline constexpr int kPictureSize = 64;

// What one content file may hold, far above any real file: the largest map (35 paths of 150 spots,
// all three tiles on every spot) is about 16,000 lines and 250 KB, a unit file with a hundred phrases
// of every family some 40 KB. A file beyond either limit is refused, and never read past 1 MiB.
inline constexpr std::size_t kMaxContentFileBytes = 1 << 20;
inline constexpr std::size_t kMaxContentFileLines = 65536;
// Names (of a unit type, a mission, a path) go into every line about them and into the cells of the
// field; descriptions and phrases are spoken whole. Real ones are a few tens of bytes. A longer text
// refuses its file.
inline constexpr std::size_t kMaxNameBytes = 500;
inline constexpr std::size_t kMaxTextBytes = 2000;

struct Phrase {
    std::string sounds;  // the sound tags, "[1][3]"; empty lets any sound of the family go with it
    std::string text;
};
// A family of phrases; phrase k (1..count) is items[k - 1]. At most kMaxPhrases.
struct PhraseSet {
    std::vector<Phrase> items;
    int count() const { return static_cast<int>(items.size()); }
};

struct UnitType {
    std::string name, description, folder;
    int health = 1;
    int minrange = 0;
    int range = 1;
    double rof = 0;
    double speed = 1;
    // False while the file's "rof=" / "speed=" value reads as no number in any decimal mark: validation
    // then rejects the type.
    bool rofisnumber = true, speedisnumber = true;
    int kind = kind::soldier;  // its place in kUnitKinds (content/kinds.h)
    int side = 2;              // 0 friend, 1 enemy, 2 both
    int goldattack = 0, silverattack = 0, bronzeattack = 0;
    int goldattackrandom = 0, silverattackrandom = 0, bronzeattackrandom = 0;
    int goldattackdie = 0, silverattackdie = 0, bronzeattackdie = 0;
    int goldarmor = 0, silverarmor = 0, bronzearmor = 0;
    int goldarmorrandom = 0, silverarmorrandom = 0, bronzearmorrandom = 0;
    int goldarmordie = 0, silverarmordie = 0, bronzearmordie = 0;
    int fluffy = 0, confusion = 0, anger = 0;  // shares while read, prices after
    int value = 0;
    int placedsounds = 0, selectedsounds = 0, attacksounds = 0, invadesounds = 0, hurtsounds = 0, killedsounds = 0,
        movesounds = 0;
    int picture = -1;  // slot in the unit picture strip, -1 for none
    PhraseSet attackphrases, killphrases, hurtphrases, killedphrases;
};

// A unit type's numbered sounds come in families: the files "<family>k.mp3" of its folder in any letter
// case, k = 1..the family's count. The game names one as folder + stored + k + ".mp3".
namespace soundfamily {
inline constexpr const char *placed = "\\placed", *selected = "\\selected", *attack = "\\attack",
                            *invade = "\\invade", *hurt = "\\hurt", *killed = "\\killed", *move = "\\move";
}
struct SoundFamily {
    const char* stored;    // as joined to the folder; the file names begin with stored + 1
    int UnitType::*count;  // the highest k of the family in the folder, 0 for none
    const char* heard;     // what the sound gallery says of its first sound, after the type's name
};
// Every family, in the order the sound gallery lists a type's sounds.
inline constexpr SoundFamily kSoundFamilies[] = {
    {soundfamily::placed, &UnitType::placedsounds, "placed on the field"},
    {soundfamily::selected, &UnitType::selectedsounds, "under the cursor"},
    {soundfamily::attack, &UnitType::attacksounds, "attacks"},
    {soundfamily::invade, &UnitType::invadesounds, "enters the field"},
    {soundfamily::hurt, &UnitType::hurtsounds, "is hurt"},
    {soundfamily::killed, &UnitType::killedsounds, "is killed"},
    {soundfamily::move, &UnitType::movesounds, "moves"},
};

namespace side {
inline constexpr int friend_ = 0, enemy = 1, both = 2;
}

struct UnitTable {
    int unitcount = 0;
    std::array<UnitType, kMaxUnits + 1> unittypes;  // 1..unitcount
    int picturecount = -1;
    int strip = -1;  // the unit picture strip `data`, a platform picture: slot k at x = kPictureSize * k
    // The store's items: unit type numbers as text, in ascending value. Filled when the store opens,
    // emptied whenever the types are read again.
    std::vector<std::string> List2;
};

struct Mission {
    std::string missionname, missiondescription;
    int missionmusic = 0;
    std::string missionfolder;
};

struct MissionList {
    int missioncount = 0;
    std::array<Mission, kMaxMissions + 1> missions;  // 1..missioncount
    int selectedmission = 0;                         // 0 is the built-in default map
};

// The unit types and the missions read anew. Each gives back the message of every problem it met, in
// the order met, exactly as the player is to hear them: content only reads, the caller shows them.
[[nodiscard]] std::vector<std::string> loadunits(Game& g);
int valueof(const UnitType& u);
[[nodiscard]] std::vector<std::string> loadmissions(Game& g);

}  // namespace gm
