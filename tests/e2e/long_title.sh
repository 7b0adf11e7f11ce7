#!/usr/bin/env bash
# A text far longer than a window title can carry, heard in caption mode (speech mode 1) in the real
# window: a saved game whose first report line is 20 MB is loaded, and its report is walked onto that
# line. The title shows the line's first 4096 bytes and the game goes on (an X server refuses a
# title that large, which used to end the game).
# Usage: long_title.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

e2e_skip_unless Xvfb xdotool python3
e2e_begin "$1"
printf ' 1 \r\n 7 \r\n' >"$e2e_work/game/progress.ini"
mkdir -p "$e2e_work/game/saves"
python3 - "$here/../savegame/fixtures/small.sav" "$e2e_work/game/saves/long" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
old = b"At Upper, spot 2, Fen troll strikes."
assert old in data
open(sys.argv[2], "wb").write(data.replace(old, b"Long " + b"x" * (20 << 20)))
PY

e2e_start_x
e2e_start_voice_if_installed
e2e_start_game
e2e_focus_game_window

title() { xdotool getwindowname "$win" 2>/dev/null; }
step() {
    xdotool key "$1"
    e2e_until 100 e2e_title_is "$win" "$2" || e2e_fail "after $1 the title is \"$(title | cut -c1-200)\", not \"$(echo "$2" | cut -c1-200)\""
}

for _ in 1 2 3 4 5; do
    e2e_until 30 e2e_title_is "$win" "Welcome to Grindlemoor, version (0.8 beta), by Tolvane" && break
    xdotool key Escape  # a start-up message box, should one cover the welcome
done
step Down "Start a new game."
step Down "Load a saved game."
xdotool key Return
e2e_until 50 eval '[[ "$(title)" == "Choose a file."* ]]' || e2e_fail "no file chooser: \"$(title)\""
step Down "long"
xdotool key Return
e2e_until 100 eval '[[ "$(title)" != "long" ]]' || e2e_fail "loading said nothing"
loaded=$(title)
step shift+x "Total battle report"
cut=$(printf 'Long %s' "$(head -c $((4096 - 5)) /dev/zero | tr '\0' x)")
step Down "$cut"
kill -0 "$game_pid" 2>/dev/null || e2e_fail "the game ended on the long title"
step Down "Fen troll dies."
step Escape "Report closed"
e2e_close_game
echo "PASS: a 20 MB report line shown as its first 4096 bytes in the title ($loaded), and the game went on"
