#!/usr/bin/env bash
# The Debian package on this machine: lintian finds no error in it, dpkg installs it, the menu entry
# and the metainfo validate, and the installed game, started by the menu entry's command with a
# private home, keeps the player's files in ~/.local/share/grindlemoor: a first start makes that
# folder and speaks the welcome; in caption mode a new game is saved through the file chooser, the
# game is left, started again and the save loaded. The package is removed again at the end.
# Usage: installed.sh PACKAGE.deb      (needs root; skips with a message otherwise)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib/common.sh"

deb=$1
welcome="Welcome to Grindlemoor, version (0.8 beta), by Tolvane"
app=org.grindlemoor.Grindlemoor

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing the package needs root"
    exit 0
fi
e2e_skip_unless Xvfb xdotool speech-dispatcher lintian desktop-file-validate appstreamcli dpkg
[ -f "$deb" ] || { echo "FAIL: no package at $deb" >&2; exit 1; }

# One install test at a time on this machine, and never over a grindlemoor the machine already has.
exec 9>/tmp/grindlemoor-install-test.lock
flock 9
if dpkg-query -W -f='${Status}' grindlemoor 2>/dev/null | grep -q "installed"; then
    echo "skipped: grindlemoor is already installed on this machine; the test will not replace it"
    exit 0
fi

e2e_work=$(mktemp -d "${TMPDIR:-/tmp}/grindlemoor-install.XXXXXX")
installed=""
finish() {
    e2e_cleanup
    if [ -n "$installed" ]; then
        dpkg --purge grindlemoor >/dev/null 2>&1 || echo "FAIL: the package could not be removed" >&2
    fi
}
trap finish EXIT
trap 'exit 1' INT TERM

# dpkg waits for nobody: another install on the machine (apt) holds its lock for a while.
with_dpkg_lock() {
    local i out
    for i in $(seq 60); do
        out=$("$@" 2>&1) && return 0
        grep -qi "lock" <<<"$out" || { echo "$out" >&2; return 1; }
        sleep 2
    done
    echo "$out" >&2
    return 1
}

echo "-- lintian"
lintian_out=$(lintian "$deb" 2>&1)
grep -E "^E: " <<<"$lintian_out" && e2e_fail "lintian reports errors"

echo "-- dpkg -i"
installed=yes
with_dpkg_lock dpkg -i "$deb" >/dev/null || e2e_fail "dpkg could not install $deb"
for f in /usr/games/grindlemoor /usr/games/grindlemoor-check /usr/share/grindlemoor/Units /usr/share/grindlemoor/sounds \
    /usr/share/applications/$app.desktop /usr/share/metainfo/$app.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/grindlemoor.png /usr/share/man/man6/grindlemoor.6.gz \
    /usr/share/man/man1/grindlemoor-check.1.gz; do
    [ -e "$f" ] || e2e_fail "the package did not install $f"
done
desktop-file-validate /usr/share/applications/$app.desktop || e2e_fail "the menu entry does not validate"
appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml >/dev/null ||
    e2e_fail "the metainfo does not validate: $(appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml)"
grep -q '^License: Expat$' /usr/share/doc/grindlemoor/copyright ||
    e2e_fail "the package's copyright file does not name the MIT (Expat) licence"
grep -q '<project_license>MIT</project_license>' /usr/share/metainfo/$app.metainfo.xml ||
    e2e_fail "the metainfo names no project licence"
/usr/games/grindlemoor-check >"$e2e_work/check.out" 2>&1 ||
    e2e_fail "the installed checker refuses the shipped content: $(tail -n 5 "$e2e_work/check.out")"

# A player's account: a fresh home, the search path of a desktop session, nothing else of ours.
home="$e2e_work/home"
mkdir -p "$home"
data="$home/.local/share/grindlemoor"
ln -s "$data" "$e2e_work/game"  # where the helpers look for debuglog.txt when a step fails
command=$(sed -n 's/^Exec=//p' /usr/share/applications/$app.desktop)
start_installed_game() {
    export SDL_AUDIODRIVER=dummy
    e2e_start env -u XDG_DATA_HOME HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games sh -c "exec $command" \
        >"$e2e_work/game.out" 2>&1
    game_pid=$started_pid
    e2e_focus_game_window
}
title() { xdotool getwindowname "$win" 2>/dev/null; }
title_matches() { [[ "$(title)" =~ $1 ]]; }
step() {
    xdotool key "$1"
    e2e_until 50 e2e_title_is "$win" "$2" || e2e_fail "after $1 the title is \"$(title)\", not \"$2\""
}
step_like() {
    xdotool key "$1"
    e2e_until 50 title_matches "$2" || e2e_fail "after $1 the title is \"$(title)\", which does not match $2"
}
wait_for_welcome() {
    e2e_until 100 e2e_title_is "$win" "$welcome" || e2e_fail "the title is \"$(title)\", not the welcome"
}
exit_from_menu() {
    step Return "Goodbye"
    game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
    e2e_until 100 game_gone || e2e_fail "the game still runs after Exit the game"
    wait "$game_pid" || e2e_fail "the game ended with status $?"
}

e2e_start_x
e2e_start_speechd
log="$e2e_work/speechd/protocol.log"

echo "-- first start: the player's folder is made and the welcome is spoken"
start_installed_game
said() { grep -qF "DATA:|$1" "$log" 2>/dev/null; }
e2e_until 100 said "$welcome" || e2e_fail "the speech daemon never received the welcome"
[ -f "$data/debuglog.txt" ] || e2e_fail "no debuglog.txt in $data"
expected="Files: content from /usr/share/grindlemoor, then $data; player files in $data"
grep -qxF "$expected"$'\r' "$data/debuglog.txt" || e2e_fail "the start-up log does not say \"$expected\""
grep -q "ERROR" "$data/debuglog.txt" && e2e_fail "start-up logged an error"
xdotool key Tab  # to caption mode, remembered in progress.ini at once
e2e_until 50 test -f "$data/progress.ini" || e2e_fail "the speech mode was not saved to $data/progress.ini"
e2e_until 50 grep -q "^ 1 " "$data/progress.ini" || e2e_fail "progress.ini does not hold caption mode"
e2e_close_game
for f in /usr/games/progress.ini /usr/games/debuglog.txt /usr/share/grindlemoor/progress.ini; do
    [ -e "$f" ] && e2e_fail "the game wrote $f"
done

echo "-- second start: a new game, saved through the chooser"
# The walk below reads the game's own texts; the hints a first start has are tested on their own.
printf 'hints=off\r\n' >"$data/options.ini"
start_installed_game
wait_for_welcome
step Return "Choose your mission."
step Return "Choose difficulty"
step Return "The game has begun.  Place your troops."
step Escape "Main menu"
step Down "Close current game.  (Warning, All progress will be lost.)"
step Down "Save current game."
step_like Return "^Choose a file\.  There are no saved games yet\."
for c in m o o r; do step "$c" "$c"; done
step Return "Game saved."
[ -f "$data/saves/moor" ] || e2e_fail "the saved game is not in $data/saves"
step Escape "Main menu"
step Up "Exit the game"
exit_from_menu

echo "-- third start: the save is loaded"
start_installed_game
wait_for_welcome
step Down "Start a new game."
step Down "Load a saved game."
step_like Return "^Choose a file\.  1 saved game\."
step Down "moor"
step Return "Game loaded."
step Escape "Main menu"
step Up "Exit the game"
exit_from_menu

echo "-- dpkg --purge"
with_dpkg_lock dpkg --purge grindlemoor >/dev/null || e2e_fail "dpkg could not remove the package"
installed=""
for f in /usr/games/grindlemoor /usr/share/grindlemoor /usr/share/applications/$app.desktop; do
    [ -e "$f" ] && e2e_fail "$f is still there after the package was removed"
done
echo "PASS: the package installs, validates and is removed again; the installed game keeps the player's files in ~/.local/share/grindlemoor, saves and loads there"
