#!/usr/bin/env bash
# Records the real program through a PulseAudio null sink and prints how loud the voice, the sound
# cues and the music are, each in a run of its own (the others set to 0 in options.ini), at the
# default effects and music volumes: the first turns of the default mission, with a mission's music
# previewed on the way. A figure to read, not a test.
# Usage: measure_levels.sh PROGRAM_FOLDER OUT_FOLDER   with the environment of a private PulseAudio and
# speech-dispatcher whose null sink is named "gm" (PULSE_SERVER, SPEECHD_ADDRESS, SPEECHD_CMD, ...).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
out=$2
mkdir -p "$out"
e2e_skip_unless Xvfb xdotool parecord python3
[ -n "${PULSE_SERVER:-}" ] || e2e_fail "no PULSE_SERVER: start a private PulseAudio with a null sink \"gm\" first"
e2e_begin "$1"
e2e_start_x
export SDL_AUDIODRIVER=pulseaudio

run() {  # NAME OPTIONS
    printf ' 0 \r\n 7 \r\n' >"$e2e_work/game/progress.ini"
    printf "$2" >"$e2e_work/game/options.ini"
    e2e_start parecord --device=gm.monitor --file-format=wav "$out/$1.wav"
    local rec=$started_pid
    e2e_start "$e2e_work/game/grindlemoor" >"$e2e_work/game.out" 2>&1
    game_pid=$started_pid
    e2e_focus_game_window
    k() { xdotool key --window "$win" "$1"; sleep "$2"; }
    sleep 4
    k Return 2.5; k Down 4                      # the mission menu, the default mission
    k Down 3; k Down 3; k Down 6                # to the third mission, whose music plays
    k Up 2; k Up 2; k Up 3                      # back to the default mission
    k Return 2.5; k Return 3                    # Easy: the game begins
    k space 2.5; k Down 4; k shift+Return 3     # a defender bought
    k Right 3; k space 2.5; k Down 4; k shift+Return 3
    for _ in 1 2 3; do                          # three turns, every report line heard
        k shift+Return 2.5
        for _ in 1 2 3 4 5 6; do k Down 3.5; done
        k Return 2; k Return 2
    done
    e2e_close_game
    kill -TERM -- "-$rec" 2>/dev/null
    sleep 0.5
}
run voice 'hints=off\r\neffects=0\r\nmusic=0\r\n'
run cues 'hints=off\r\nmusic=0\r\nvoicevolume=0\r\n'
run music 'hints=off\r\neffects=0\r\nvoicevolume=0\r\n'
python3 "$here/levels.py" "$out/voice.wav" "$out/cues.wav" "$out/music.wav"
