#!/usr/bin/env bash
# A saved caption mode on a desktop where no screen reader runs: the welcome is shown in the title and
# spoken by the voice as well, with the reason said once by the voice; the saved mode stays as it was.
# Usage: unheard_title.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

welcome=$e2e_welcome
reason="No screen reader seems to be running, so the voice speaks as well.  Tab changes the speech mode."

e2e_skip_unless Xvfb xdotool speech-dispatcher
if pgrep -x orca >/dev/null 2>&1; then
    echo "skipped: a screen reader runs here"
    exit 0
fi
e2e_begin "$1"
e2e_start_x
e2e_start_speechd
log="$e2e_work/speechd/protocol.log"
printf ' 1 \r\n 7 \r\n' >"$e2e_work/game/progress.ini"
e2e_start_game

said() { e2e_daemon_said "$1"; }
e2e_until 150 said "$welcome" || e2e_fail "the voice never spoke the welcome of a start in caption mode"
e2e_until 50 said "$reason" || e2e_fail "the voice never said why it speaks"
win=$(e2e_game_window)
[ -n "$win" ] || e2e_fail "the game's window did not appear"
e2e_until 50 e2e_title_is "$win" "$welcome" || e2e_fail "the title is not the welcome: $(xdotool getwindowname "$win")"
grep -qF "No screen reader found: the voice speaks as well." "$e2e_work/game/debuglog.txt" ||
    e2e_fail "the log does not say why the voice speaks"
[ "$(cat "$e2e_work/game/progress.ini")" = "$(printf ' 1 \r\n 7 \r\n')" ] || e2e_fail "progress.ini was changed"

e2e_close_game
echo "PASS: a saved caption mode with no screen reader running is heard through the voice"
