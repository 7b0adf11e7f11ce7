// The fixed names of the game's sound cues, exactly as the game stores them.
#pragma once

namespace gm::cue {

// WAV cues, played once through playwav. The speech-mode sounds are stored with forward slashes.
inline constexpr const char* sapi = "/sounds/SAPI.wav";
inline constexpr const char* nvda = "/sounds/NVDA.wav";
inline constexpr const char* we = "/sounds/WE.wav";
inline constexpr const char* jaws = "/sounds/JAWS.wav";
inline constexpr const char* openstore = "\\sounds\\openstore.wav";
inline constexpr const char* closestore = "\\sounds\\closestore.wav";
inline constexpr const char* openreport = "\\sounds\\openreport.wav";
inline constexpr const char* closereport = "\\sounds\\closereport.wav";

// MP3 cues that go with battle-report lines.
inline constexpr const char* beginturn = "\\sounds\\beginturn.mp3";
inline constexpr const char* fluffy = "\\sounds\\fluffy.mp3";
inline constexpr const char* confusion = "\\sounds\\confusion.mp3";
inline constexpr const char* anger = "\\sounds\\anger.mp3";
inline constexpr const char* victory = "\\sounds\\victory.mp3";
inline constexpr const char* endturn = "\\sounds\\endturn.mp3";

// The families of a unit type's own numbered sounds are in content/content.h (soundfamily::).

// Every file of the sounds folder, for the content checks.
inline constexpr const char* all_sounds_folder_files[] = {sapi,      nvda,      we,    jaws,    openstore,
                                                          closestore, openreport, closereport, beginturn, fluffy,
                                                          confusion, anger,     victory, endturn};

}  // namespace gm::cue
