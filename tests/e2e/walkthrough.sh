#!/usr/bin/env bash
# A whole game by keys alone in the real window, heard through the title (speech mode 1): from the
# welcome a new game on the default map, two defenders hired, three turns ended with every report line
# heard, the total report opened at the current turn, the game closed; then a game on a mission with a
# defender and a turn; then the program exited from the main menu. On the way help is opened in the
# store and on the battlefield, and where am I, the threat overview, the last message and the history are
# heard; an effects volume set before the exit is still set after a restart.
# Usage: walkthrough.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

welcome=$e2e_welcome
begun="The game has begun.  Place your troops."

e2e_skip_unless Xvfb xdotool
e2e_begin "$1"
printf ' 1 \r\n 7 \r\n' >"$e2e_work/game/progress.ini"
# Full effects, the music a step below: the volume steps below start from there.
printf 'hints=off\r\neffects=100\r\nmusic=90\r\n' >"$e2e_work/game/options.ini"
report="$e2e_work/game/Battlereport.txt"

e2e_start_x
e2e_start_voice_if_installed
e2e_start_game

e2e_focus_game_window

title() { xdotool getwindowname "$win" 2>/dev/null; }
title_matches() { [[ "$(title)" =~ $1 ]]; }

# Presses a key and waits until the title reads the expected text.
step() {
    xdotool key "$1"
    e2e_until 50 e2e_title_is "$win" "$2" || e2e_fail "after $1 the title is \"$(title)\", not \"$2\""
}
# The same, for texts that depend on the content pack: the title must match a pattern.
step_like() {
    xdotool key "$1"
    e2e_until 50 title_matches "$2" || e2e_fail "after $1 the title is \"$(title)\", which does not match $2"
}

# The lines the report file holds for turn $1, from its first line to its last.
turn_lines() {
    tr -d '\r' <"$report" | awk -v first="Beginning turn $1." -v last="End of turn $1." \
        '$0 == first { on = 1 } on { print } on && $0 == last { exit }'
}

# Ends turn $1 and walks its battle report line by line to the closing item.
end_turn() {
    step shift+Return "Battle report"
    local lines=()
    mapfile -t lines < <(turn_lines "$1")
    [ "${#lines[@]}" -ge 2 ] || e2e_fail "the report file holds no complete turn $1: $(tr -d '\r' <"$report")"
    local line
    for line in "${lines[@]}"; do step Down "$line"; done
    step Down "Close battle report"
    xdotool key Return  # closes the report without a word
    step x "You are on turn $1."
}

hire() {
    step space "Hire a new defender"
    step_like Down '^[^ ].*\.   Costs .*'
    step_like shift+Return '^A new defender, .+, is set to defend this location!$'
}

for _ in 1 2 3 4 5; do
    e2e_until 30 e2e_title_is "$win" "$welcome" && break
    xdotool key Escape  # a start-up message box, should one cover the welcome
done
e2e_title_is "$win" "$welcome" || e2e_fail "the title is \"$(title)\", not the welcome"

# A new game on the default map.
step Return "Choose your mission."
step Return "Choose difficulty"
step Return "$begun"
# Help in the store leaves it as it was: the next Down still lands on the first defender.
step space "Hire a new defender"
step_like F1 '^Store\.  Help, [0-9]+ keys\.  The arrows walk the list, Escape or F1 leaves it\.$'
step Down "Up arrow: the previous defender."
step Escape "Help closed."
step_like Down '^[^ ].*\.   Costs .*'
step_like shift+Return '^A new defender, .+, is set to defend this location!$'
step Right "North, spot 2.  Defending this location produces 2 confusion points each turn."
# The global keys in a game in progress: help, where am I, the threat overview, the last message, the history.
step_like F1 '^Battlefield\.  Help, [0-9]+ keys\.'
step Down "Up arrow: the previous path."
step F1 "Help closed."
step F5 "North, spot 2, turn 0.  Defending this location produces 2 confusion points each turn."
step_like F6 '^No invaders on the field\.  [0-9]+ invaders still to come\.$'
f6=$(title)
step F3 "$f6"
step F3 "North, spot 2, turn 0.  Defending this location produces 2 confusion points each turn."
step F2 "$f6"
hire
step_like z '^You have [0-9]+ fluffy points, [0-9]+ confusion points, and [0-9]+ anger points\.$'
step shift+z "Based on troop placement, you will gain 2 fluffy points, 2 confusion points, and 0 anger points on the next turn."
for turn in 1 2 3; do end_turn "$turn"; done
[ "$(head -n 1 "$report" | tr -d '\r')" != "" ] && [[ "$(head -n 1 "$report")" == "Game begins:  "* ]] ||
    e2e_fail "the report file does not begin with the game's start: $(head -n 1 "$report")"

step shift+x "Total battle report"
step Down "Beginning turn 3."
step Escape "Report closed"

# Closing the game needs Shift; afterwards Escape no longer leaves the main menu.
step Escape "Main menu"
step Return "Hold shift and press Enter to confirm."
step shift+Return "Game closed.  Main menu."
step Escape "Start a new game."

# A game on the first mission.
step Return "Choose your mission."
step Down "The default mission.  A simple map with 4 basic paths, each with 10 spots."
step_like Down '^Mission .+\.  '
step Return "Choose difficulty"
step Return "$begun"
hire
end_turn 1
step Escape "Main menu"
step shift+Return "Game closed.  Main menu."

# The effects volume, turned down, is kept for the next start.
step F7 "Effects volume 90 percent."
step Up "Exit the game"
step Return "Goodbye"
game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
e2e_until 100 game_gone || e2e_fail "the game still runs after Exit the game"
wait "$game_pid"
status=$?
[ "$status" -eq 0 ] || e2e_fail "the game ended with status $status"
[ "$(tr -d '\r' <"$e2e_work/game/progress.ini" | wc -l)" -eq 2 ] || e2e_fail "progress.ini is no longer two lines"

e2e_start_game
e2e_focus_game_window
e2e_until 50 e2e_title_is "$win" "$welcome" || e2e_fail "after the restart the title is \"$(title)\""
step F7 "Effects volume 80 percent."
step F10 "Music volume 100 percent."
e2e_close_game
echo "PASS: a default-map game and a mission game played by keys alone, every report line heard, help, where am I, the threat overview and the history heard, exit from the menu, the effects volume kept over a restart"
