#!/usr/bin/env bash
# The real program in a real (virtual) window, speaking through its title: the welcome appears there,
# Tab moves on to the next speech mode and rewrites progress.ini, and closing the window ends it.
# Usage: welcome_title.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

welcome=$e2e_welcome

e2e_skip_unless Xvfb xdotool
e2e_begin "$1"
# Title speech (mode 1) at the default rate, as progress.ini stores them.
printf ' 1 \r\n 7 \r\n' >"$e2e_work/game/progress.ini"

e2e_start_x
e2e_start_voice_if_installed
e2e_start_game

e2e_focus_game_window

# Without a voice, start-up's message boxes cover the welcome: each is closed with Escape.
for _ in 1 2 3 4 5; do
    e2e_until 30 e2e_title_is "$win" "$welcome" && break
    xdotool key Escape
done
e2e_title_is "$win" "$welcome" || e2e_fail "the title is \"$(xdotool getwindowname "$win")\", not the welcome"

xdotool key Tab
mode_is_2() { [ "$(head -n 1 "$e2e_work/game/progress.ini" | tr -d '\r')" = " 2 " ]; }
e2e_until 100 mode_is_2 || e2e_fail "progress.ini after Tab: $(od -c "$e2e_work/game/progress.ini" | head -n 3)"
[ "$(tr -d '\r' <"$e2e_work/game/progress.ini")" = "$(printf ' 2 \n 7 ')" ] ||
    e2e_fail "progress.ini should hold mode 2 and rate 7: $(od -c "$e2e_work/game/progress.ini" | head -n 3)"

e2e_close_game
echo "PASS: welcome in the title, Tab saved mode 2, closing the window ended the game"
