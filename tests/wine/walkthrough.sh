#!/usr/bin/env bash
# The Windows program from its zip, unzipped into a folder with non-ASCII letters and played under
# wine by keys, heard through the title (speech mode 1): wine's SAPI voice cannot speak, so the voice
# step fails and its box is read from the title; Tab passes over mode 3 with no screen reader; a new
# game, a hire through the store, two turns with every report line; a save through the chooser, and
# one over it; exit; a second start loads the save and is on the saved turn. With a Linux build given,
# a game saved by the Linux program is loaded by the Windows one, and every spot of the field is
# described alike on both.
# Usage: walkthrough.sh ZIP WORK_FOLDER [LINUX_PROGRAM_FOLDER]
# Needs DISPLAY (an X server) and WINEPREFIX (a booted prefix); tests/wine/run.sh provides both.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib/common.sh"

zip=$(realpath "$1")
work=$2
linux=${3:-}
mkdir -p "$work"
e2e_work=$(cd "$work" && pwd)
trap e2e_cleanup EXIT
trap 'exit 1' INT TERM

welcome="Welcome to Grindlemoor, version (0.8 beta), by Tolvane"
begun="The game has begun.  Place your troops."
sapi_fails="The SAPI voice cannot speak (error 0x80004001)."

folder="$e2e_work/Spiele Jürgen Ærø/Grindlemoor"
mkdir -p "$(dirname "$folder")"
(cd "$(dirname "$folder")" && unzip -q "$zip") || e2e_fail "the zip does not unpack"
for f in grindlemoor.exe grindlemoor-check.exe README.txt LICENSE.txt fonts/DejaVuSans.ttf fonts/LICENSE.txt; do
    [ -f "$folder/$f" ] || e2e_fail "the zip holds no $f"
done
[ -d "$folder/saves" ] && [ -z "$(ls -A "$folder/saves")" ] || e2e_fail "the zip's saves folder is not there and empty"
report="$folder/Battlereport.txt"
log="$folder/debuglog.txt"

# The checker of the zip reads the unpacked content through the Windows file back end: from its own
# folder, and from the folder named on its command line.
for arg in "" "$(winepath -w "$folder" 2>/dev/null)"; do
    out=$(wine "$folder/grindlemoor-check.exe" ${arg:+"$arg"} 2>&1 | tr -d '\r') ||
        e2e_fail "the checker (${arg:-own folder}) fails: $out"
    [[ "$out" == *"unit types and "*" missions accepted; 0 errors that the game reports"* ]] ||
        e2e_fail "the checker (${arg:-own folder}) says: $out"
done

keys=()  # how keys reach the window: to the window itself under wine (it cannot take the focus)
title() { xdotool getwindowname "$win" 2>/dev/null; }
title_matches() { [[ "$(title)" =~ $1 ]]; }
step() {
    xdotool key "${keys[@]}" "$1"
    e2e_until 100 e2e_title_is "$win" "$2" || e2e_fail "after $1 the title is \"$(title)\", not \"$2\""
}
step_like() {
    xdotool key "${keys[@]}" "$1"
    e2e_until 100 title_matches "$2" || e2e_fail "after $1 the title is \"$(title)\", which does not match $2"
}
# Walks a menu down to the item (each item is spoken as it is reached).
menu_to() {
    local _
    for _ in 1 2 3 4; do
        e2e_title_is "$win" "$1" && return 0
        xdotool key "${keys[@]}" Down
        e2e_until 50 e2e_title_is "$win" "$1" && return 0
    done
    e2e_fail "the menu does not reach \"$1\": \"$(title)\""
}
# Presses a key and waits for the title to change from what it was; prints the new title.
changed() {
    local before
    before=$(title)
    xdotool key "${keys[@]}" "$1"
    changed_from() { [ "$(title)" != "$before" ]; }
    e2e_until 100 changed_from || e2e_fail "after $1 the title stays \"$before\""
    title
}
log_has() { tr -d '\r' <"$log" | grep -qxF "$1"; }

turn_lines() {
    tr -d '\r' <"$report" | awk -v first="Beginning turn $1." -v last="End of turn $1." \
        '$0 == first { on = 1 } on { print } on && $0 == last { exit }'
}
end_turn() {
    step shift+Return "Battle report"
    local lines=() line
    mapfile -t lines < <(turn_lines "$1")
    [ "${#lines[@]}" -ge 2 ] || e2e_fail "the report file holds no complete turn $1"
    for line in "${lines[@]}"; do step Down "$line"; done
    step Down "Close battle report"
    xdotool key "${keys[@]}" Return
    step x "You are on turn $1."
}
hire() {
    step space "Hire a new defender"
    step_like Down '^[^ ].*\.   Costs .*'
    step_like shift+Return '^A new defender, .+, is set to defend this location!$'
}
# Every spot of every path, described: from spot 1 of the first path, along each path and down to
# the next.
walk_field() {
    local i p
    for i in $(seq 12); do xdotool key "${keys[@]}" Left; done
    e2e_until 100 title_matches ', spot 1\.' || e2e_fail "the cursor did not reach spot 1: \"$(title)\""
    for p in 1 2 3 4; do
        [[ "$(title)" == "$first_path, spot 1."* ]] && break
        changed Up >/dev/null
    done
    for p in 1 2 3 4; do
        title
        for i in $(seq 9); do changed Right; done
        for i in $(seq 9); do changed Left >/dev/null; done
        changed Down >/dev/null
    done
}
first_path="North"

# Waits for the window and for the boxes of start-up to be answered; leaves the welcome in the title.
start_windows_game() {
    e2e_start wine "$folder/grindlemoor.exe" >"$e2e_work/game.out" 2>&1
    game_pid=$started_pid
    keys=()
    find_window() {
        local w
        for w in $(xdotool search --class grindlemoor 2>/dev/null); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$sapi_fails" ] && { win=$w; return 0; }
        done
        return 1
    }
    e2e_until 300 find_window || e2e_fail "no window of the game shows the voice's failure"
    keys=(--window "$win")
    local _
    for _ in 1 2 3 4 5; do
        e2e_title_is "$win" "$welcome" && break
        xdotool key "${keys[@]}" Return
        e2e_until 30 e2e_title_is "$win" "$welcome" || true
    done
    e2e_title_is "$win" "$welcome" || e2e_fail "the title is \"$(title)\", not the welcome"
    e2e_until 100 log_has "Start up finished." || e2e_fail "start-up did not finish"
}
exit_game() {
    menu_to "Exit the game"
    step Return "Goodbye"
    game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
    e2e_until 200 game_gone || e2e_fail "the game still runs after Exit the game"
    wait "$game_pid"
}

# A game saved by the Linux program, and every spot of its field as Linux describes it after loading.
if [ -n "$linux" ]; then
    e2e_begin "$linux"
    printf ' 1 \r\n 7 \r\n' >"$e2e_work/game/progress.ini"
    e2e_start_voice_if_installed
    e2e_start_game
    e2e_focus_game_window
    keys=()
    log="$e2e_work/game/debuglog.txt"
    report="$e2e_work/game/Battlereport.txt"
    e2e_until 100 e2e_title_is "$win" "$welcome" || e2e_fail "Linux: the title is \"$(title)\", not the welcome"
    step Return "Choose your mission."
    step Return "Choose difficulty"
    step Return "$begun"
    hire
    step Right "North, spot 2.  Defending this location produces 2 confusion points each turn."
    hire
    end_turn 1
    end_turn 2
    step Escape "Main menu"
    menu_to "Save current game."
    step_like Return '^Choose a file\.'
    xdotool type --delay 50 moorweg 2>/dev/null  # (xdotool warns of the bare X server's focus)
    step Return "Game saved."
    step Escape "Main menu"
    step Return "Hold shift and press Enter to confirm."
    step shift+Return "Game closed.  Main menu."
    menu_to "Load a saved game."
    step_like Return '^Choose a file\.  1 saved game\.'
    step Down "moorweg"
    step Return "Game loaded."
    walk_field >"$e2e_work/linux-field.txt"
    e2e_close_game
    cp "$e2e_work/game/saves/moorweg" "$e2e_work/linux-save" || e2e_fail "Linux: the save is not in saves/"
    log="$folder/debuglog.txt"
    report="$folder/Battlereport.txt"
    # (e2e_begin made a fresh scratch folder; the unzipped program lies beside it.)
    cp "$e2e_work/linux-save" "$folder/saves/Moorweg Jürgen"
fi

# 1. Start-up under wine: the voice step fails and its box is read from the title; caption mode, the
# game's own texts without the hints.
printf ' 1 \r\n 7 \r\n' >"$folder/progress.ini"
printf 'hints=off\r\n' >"$folder/options.ini"
start_windows_game
log_has "ERROR: $sapi_fails" || e2e_fail "the voice step's failure is not in the log: $(tr -d '\r' <"$log")"
tr -d '\r' <"$log" | grep -qF "Files: everything in " || e2e_fail "the log does not say where the files are"
tr -d '\r' <"$log" | grep -F "Files: everything in " | grep -qF "Spiele Jürgen Ærø" ||
    e2e_fail "the program folder's name lost its letters: $(grep -a "Files:" "$log")"

# 2. Tab from mode 2 into mode 3: no JAWS and no screen reader, so the voice mode comes back; wine's
# voice cannot speak, so its words are read from the title; the mode is kept in progress.ini.
mode_is() { [ "$(head -n 1 "$folder/progress.ini" | tr -d '\r')" = " $1 " ]; }
xdotool key "${keys[@]}" Tab
e2e_until 50 mode_is 2 || e2e_fail "Tab did not reach mode 2"
xdotool key "${keys[@]}" Tab
e2e_until 50 mode_is 0 || e2e_fail "Tab into mode 3 without a screen reader did not fall back to the voice"
e2e_until 50 e2e_title_is "$win" "Jaws does not seem to be responding, Sapi on." ||
    e2e_fail "the refusal of mode 3 left the title \"$(title)\""
xdotool key "${keys[@]}" Tab
e2e_until 50 mode_is 1 || e2e_fail "Tab did not come back to mode 1"

# 3. A new game, a hire through the store, two turns with every line of their reports.
menu_to "Load a saved game."
step Up "Start a new game."
step Return "Choose your mission."
step Return "Choose difficulty"
step Return "$begun"
hire
end_turn 1
end_turn 2

# 4. Saved through the chooser, then saved over under the same name.
step Escape "Main menu"
menu_to "Save current game."
step_like Return '^Choose a file\.'
xdotool type "${keys[@]}" --delay 80 zug
e2e_until 50 e2e_title_is "$win" "g" || e2e_fail "the typed name was not echoed: \"$(title)\""
step Return "Game saved."
[ -f "$folder/saves/zug" ] || e2e_fail "no saves/zug after saving: $(ls "$folder/saves")"
step Escape "Main menu"
menu_to "Save current game."
step_like Return '^Choose a file\.'
xdotool type "${keys[@]}" --delay 80 zug
e2e_until 50 e2e_title_is "$win" "g" || e2e_fail "the typed name was not echoed: \"$(title)\""
step Return "A saved game named zug exists.  Press Enter again to replace it, or Escape to keep it."
step Return "Game saved."
ls "$folder/saves" | grep -qv -e '^zug$' -e '^Moorweg Jürgen$' && e2e_fail "saving left other files: $(ls "$folder/saves")"
step Escape "Main menu"
exit_game

# 5. Started again: the save loads and the game is on the turn it was saved on.
start_windows_game
menu_to "Load a saved game."
step_like Return '^Choose a file\.  [12] saved games?\.'
for _ in 1 2; do
    xdotool key "${keys[@]}" Down
    e2e_until 50 title_matches '^zug$' && break
done
title_matches '^zug$' || e2e_fail "the chooser does not offer zug: \"$(title)\""
step Return "Game loaded."
step x "You are on turn 2."

# 6. The Linux program's save: listed under its non-ASCII name, loaded, every spot described alike.
if [ -n "$linux" ]; then
    step Escape "Main menu"
    step Return "Hold shift and press Enter to confirm."
    step shift+Return "Game closed.  Main menu."
    menu_to "Load a saved game."
    step_like Return '^Choose a file\.  2 saved games\.'
    step Down "Moorweg Jürgen"
    step Return "Game loaded."
    walk_field >"$e2e_work/windows-field.txt"
    [ "$(wc -l <"$e2e_work/linux-field.txt")" -ge 40 ] || e2e_fail "the Linux walk described too few spots"
    diff "$e2e_work/linux-field.txt" "$e2e_work/windows-field.txt" >&2 ||
        e2e_fail "the field of the Linux save is described otherwise on Windows"
    echo "$(wc -l <"$e2e_work/windows-field.txt") spot descriptions of the Linux save alike on both systems, e.g.:"
    grep -m 2 "defending" "$e2e_work/windows-field.txt"
fi
step Escape "Main menu"
exit_game
echo "PASS: the unzipped Windows program under wine: SAPI failure heard in the title, mode 3 refused, a game with a hire and two turns, saved, replaced, loaded again on its turn${linux:+, and the Linux save loaded with the same field}"
