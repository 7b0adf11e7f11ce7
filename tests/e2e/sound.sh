#!/usr/bin/env bash
# The real program's sound reaches the output: with SDL's disk driver recording what is mixed, Tab's
# speech-mode cue is heard in the recording (and nothing before it), and a mission's music, chosen in
# the mission list, starts again by itself when it has played to its end.
# Usage: sound.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

e2e_skip_unless Xvfb xdotool od awk
e2e_begin "$1"
# A mission whose music is one second of steady tone, listed first, so its loop is quick to hear.
tune="$here/../fixtures/audio/loop.mp3"
first_mission=$(ls "$e2e_work/game/Missions" | head -n 1)
mkdir "$e2e_work/game/Missions/0ShortTune"
cp "$e2e_work/game/Missions/$first_mission/mission.txt" "$e2e_work/game/Missions/0ShortTune/"
cp "$tune" "$e2e_work/game/Missions/0ShortTune/music.mp3"
printf ' 1 \r\n 7 \r\n' >"$e2e_work/game/progress.ini"  # title speech: no voice needed
e2e_start_x
e2e_start_voice_if_installed

recording="$e2e_work/mixed.raw"
e2e_start env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$recording" "$e2e_work/game/grindlemoor" \
    >"$e2e_work/game.out" 2>&1
game_pid=$started_pid

e2e_focus_game_window
welcome=$e2e_welcome
for _ in 1 2 3 4 5; do
    e2e_until 30 e2e_title_is "$win" "$welcome" && break
    xdotool key Escape  # a start-up message box covers the welcome
done
e2e_title_is "$win" "$welcome" || e2e_fail "the game did not start up to its welcome"
grep -q "^Found device 1" "$e2e_work/game/debuglog.txt" || e2e_fail "no sound device found at start-up"

# Loud 16-bit samples (two a frame) in the recording from byte $1 on.
loud_from() {
    od -An -t d2 -v -j "$1" "$recording" 2>/dev/null |
        awk '{ for (i = 1; i <= NF; i++) if ($i > 1000 || $i < -1000) n++ } END { print n + 0 }'
}
e2e_until 50 test -s "$recording" || e2e_fail "the disk driver wrote no recording"
before=$(stat -c %s "$recording")
[ "$(loud_from 0)" -eq 0 ] || e2e_fail "sound was heard before any was asked for"

xdotool key Tab  # speech mode 2, with its cue
heard() { [ "$(loud_from "$before")" -gt 1000 ]; }
e2e_until 100 heard || e2e_fail "the speech-mode cue was not heard ($(loud_from "$before") loud samples)"

# Tab again, on to a speech mode that needs no injected keys: the mission list is walked in it.
xdotool key Tab
sleep 1

# Into the mission list, down to the short tune (its preview starts), and choose it, so that it is
# the selected mission's music that the loop keeps going.
xdotool key Return
sleep 0.3
xdotool key Down
sleep 0.3
before=$(stat -c %s "$recording")
xdotool key Down
sleep 0.3
xdotool key Return
# One playing of the tone is about 85000 loud samples; more than 2.2 of them means it began again,
# twice, whatever short cue might have slipped in.
looped() { [ "$(loud_from "$before")" -gt 187000 ]; }
e2e_until 150 looped || e2e_fail "the music did not start again at its end ($(loud_from "$before") loud samples)"

e2e_close_game
echo "PASS: the Tab cue reached the mixed output; the mission music looped"
