#!/usr/bin/env bash
# Measures the real program in the voice mode under Xvfb with a private speech daemon, from its key
# trace (GRINDLEMOOR_TRACE): for main-menu keys and cursor keys on the battlefield, the time from a
# key's arrival to the call that hands its text to the voice, and to the end of the repaint after it
# (which a voice that waits for the daemon delays). A figure to read, not a test: it never fails on it.
# Usage: measure_voice.sh PROGRAM_FOLDER [KEYS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

keys=${2:-60}
e2e_skip_unless Xvfb xdotool speech-dispatcher
e2e_begin "$1"
e2e_start_x
e2e_start_speechd
log="$e2e_work/speechd/protocol.log"
trace="$e2e_work/trace.txt"
export GRINDLEMOOR_TRACE="$trace"
e2e_start_game
said() { e2e_daemon_said "$1"; }
e2e_until 100 said "Welcome to Grindlemoor" || e2e_fail "the daemon never received the welcome"
e2e_focus_game_window

for ((i = 0; i < keys / 2; i++)); do xdotool key Down; sleep 0.05; xdotool key Up; sleep 0.05; done
menu_lines=$(wc -l <"$trace")
xdotool key Up Return
sleep 0.3
xdotool key Return
sleep 0.3
xdotool key Return  # a game on the default map
sleep 0.5
start_field=$(wc -l <"$trace")
for ((i = 0; i < keys / 2; i++)); do xdotool key Right; sleep 0.05; xdotool key Left; sleep 0.05; done
sleep 0.5
e2e_close_game

# "key K shift S arrival A speech B sound C repaint D", in microseconds.
figures() {  # name first last
    sed -n "$2,$3p" "$trace" | awk -v name="$1" '
        $8 >= 0 { n++; s[n] = $8 - $6; r[n] = $12 - $6 }
        function sort(a, n,   i, j, t) { for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
        END {
            if (n == 0) { print name ": no keys traced"; exit }
            sort(s, n); sort(r, n)
            printf "%s: %d keys; key to the voice call: median %d us, worst %d us; key to the repaint after: median %d us, worst %d us\n",
                name, n, s[int((n + 1) / 2)], s[n], r[int((n + 1) / 2)], r[n]
        }'
}
figures "main menu" 1 "$menu_lines"
figures "battlefield cursor" "$((start_field + 1))" '$'
