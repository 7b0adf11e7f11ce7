#!/usr/bin/env bash
# A speech daemon gone for good in the middle of a game, with none to start in its place: every
# message from then on appears in the window title at once, key after key, and the game still ends
# cleanly (also under the sanitizers, whose leak check must not fault the speech library's own leak).
# Usage: speechd_gone.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

welcome=$e2e_welcome
own_title="Tolvane's Grindlemoor (v0.8 beta)"

e2e_skip_unless Xvfb xdotool speech-dispatcher
e2e_begin "$1"
e2e_start_x
e2e_start_speechd  # and SPEECHD_CMD=/bin/false: no daemon can be started in its place
daemon=$started_pid
log="$e2e_work/speechd/protocol.log"
e2e_start_game  # no progress.ini: the voice (mode 0)

said() { e2e_daemon_said "$1"; }
e2e_until 100 said "$welcome" || e2e_fail "the daemon never received the welcome"
e2e_until_started
e2e_focus_game_window

kill -KILL -- "-$daemon"
daemon_gone() { ! kill -0 "$daemon" 2>/dev/null; }
e2e_until 50 daemon_gone || e2e_fail "the daemon would not die"
rm -f "$e2e_work/speechd/sock"

# The first text after the daemon's end goes to the connection that seemed alive, and shows the voice
# that the daemon is gone (as a daemon that stops answering is found out by a text): the voice tells the
# game, which shows that text in the title by itself, without waiting for the player's next key.
xdotool key Down  # the main menu speaks its first item
first_shown() { title=$(xdotool getwindowname "$win" 2>/dev/null); [ "$title" = "Start a new game." ]; }
e2e_until 50 first_shown || e2e_fail "with the daemon gone the first text never reached the title (it is \"$title\")"
# From then on each Down speaks the next item of the main menu, and each must reach the title at once,
# never the game's own title.
shown=0
for key in $(seq 15); do
    before=$title
    xdotool key Down
    changed() { title=$(xdotool getwindowname "$win" 2>/dev/null); [ "$title" != "$before" ] && [ "$title" != "$own_title" ]; }
    e2e_until 30 changed && shown=$((shown + 1))
done
[ "$shown" -eq 15 ] || e2e_fail "$shown of 15 keys put their text in the title (last title \"$title\")"
kill -0 "$game_pid" 2>/dev/null || e2e_fail "the game ended when its speech daemon went away"

e2e_close_game
echo "PASS: with the daemon gone for good all 15 keys spoke through the title, and the game ended cleanly"
