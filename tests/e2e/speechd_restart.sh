#!/usr/bin/env bash
# The voice outlives its speech daemon: when the daemon dies and a new one starts, the game's next
# message reaches the new one at the rate the voice had, and the game never stops running.
# Usage: speechd_restart.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

welcome=$e2e_welcome

e2e_skip_unless Xvfb xdotool speech-dispatcher
e2e_begin "$1"
e2e_start_x
e2e_start_speechd
first_daemon=$started_pid
log="$e2e_work/speechd/protocol.log"
e2e_start_game  # no progress.ini: the voice (mode 0) at rate 7

said() { e2e_daemon_said "$1"; }
e2e_until 100 said "$welcome" || e2e_fail "the first daemon never received the welcome"
e2e_until_started
e2e_focus_game_window

# The daemon dies without a word to its clients; a new one takes its place.
kill -KILL -- "-$first_daemon"
daemon_gone() { ! kill -0 "$first_daemon" 2>/dev/null; }
e2e_until 50 daemon_gone || e2e_fail "the first daemon would not die"
mv "$log" "$e2e_work/speechd/first-protocol.log"
rm -f "$e2e_work/speechd/sock"
e2e_start_speechd

xdotool key Down  # the main menu speaks its first item
e2e_until 100 said "Start a new game." || e2e_fail "the new daemon never heard the next message"
kill -0 "$game_pid" 2>/dev/null || e2e_fail "the game ended when its speech daemon died"
grep -qF "SET SELF RATE 70" "$log" || e2e_fail "the new connection did not get the voice's rate 7 as 70"
grep -qF "SET SELF VOLUME 100" "$log" || e2e_fail "the new connection did not get the voice's volume 100"

e2e_close_game
echo "PASS: after its daemon died the game spoke through the new one, at the same rate"
