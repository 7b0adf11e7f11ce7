#!/usr/bin/env bash
# The real program on a private speech daemon: choosing another voice in the options reaches the
# daemon, is kept in options.ini and is given again before the welcome at the next start; a kept
# voice the daemon no longer has gives way to the default with one spoken line.
# Usage: speechd_voicechoice.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

welcome=$e2e_welcome

e2e_skip_unless Xvfb xdotool speech-dispatcher
[ -f /etc/speech-dispatcher/modules/espeak-ng.conf ] || { echo "SKIP: no espeak-ng module"; exit 0; }
e2e_begin "$1"
e2e_start_x
e2e_start_speechd
log="$e2e_work/speechd/protocol.log"
ini="$e2e_work/game/options.ini"
said() { e2e_daemon_said "$1"; }
count() { grep -cF "$1" "$log" 2>/dev/null; }

e2e_start_game
e2e_until 100 said "$welcome" || e2e_fail "the daemon never received the welcome"
e2e_focus_game_window
xdotool key F12
e2e_until 50 said "Options, 7 rows." || e2e_fail "the options did not offer the voice's rows"
# The voice's row follows the four rows of every platform; Right moves to the first voice installed.
for k in Down Down Down Down; do xdotool key "$k"; sleep 0.2; done
# Until the voices are listed the row says so; Left on the default says the row again.
listed() {
    said "Voice: the system's default." && return 0
    xdotool key Left
    sleep 0.5
    return 1
}
e2e_until 30 listed || e2e_fail "the voice row did not say the default voice"
xdotool key Right
e2e_until 50 grep -qF "SET SELF SYNTHESIS_VOICE" "$log" || e2e_fail "choosing a voice sent no SET SELF SYNTHESIS_VOICE"
# The file is written once the row has been said, so it may come a moment after the daemon's request.
e2e_until 50 grep -aqE '^voicename=.+' "$ini"
chosen=$(grep -aoE '^voicename=.+' "$ini" | tr -d '\r' | cut -d= -f2-)
[ -n "$chosen" ] || e2e_fail "options.ini holds no voicename= line: $(tr '\r\n' '  ' <"$ini")"
grep -qF "SET SELF SYNTHESIS_VOICE $chosen" "$log" || e2e_fail "the daemon was not given the voice $chosen"
xdotool key Escape
e2e_close_game

# The next start gives the daemon the kept voice before the welcome.
: >"$log.before"; cp "$log" "$log.before"
e2e_start_game
e2e_until 100 eval '[ "$(count "DATA:|$welcome")" -ge 2 ]' || e2e_fail "the second start's welcome never came"
last_voice=$(grep -nF "SET SELF SYNTHESIS_VOICE $chosen" "$log" | tail -n 1 | cut -d: -f1)
last_welcome=$(grep -nF "DATA:|$welcome" "$log" | tail -n 1 | cut -d: -f1)
first_after=$(($(wc -l <"$log.before") + 1))
[ -n "$last_voice" ] && [ "$last_voice" -ge "$first_after" ] && [ "$last_voice" -lt "$last_welcome" ] ||
    e2e_fail "the kept voice $chosen was not given before the second welcome"
e2e_close_game

# A kept voice the daemon does not have: one line says so, and the default speaks.
sed -i 's/^voicename=.*/voicename=No Such Voice\r/' "$ini"
e2e_start_game
gone="The voice No Such Voice is not installed; the system's default speaks."
e2e_until 100 said "$gone" || e2e_fail "a voice no longer installed was not said to be gone"
e2e_until 100 eval '[ "$(count "DATA:|$welcome")" -ge 3 ]' || e2e_fail "the third start's welcome never came"
[ "$(count "DATA:|$gone")" -eq 1 ] || e2e_fail "the fallback was said more than once"
grep -q '^voicename=No Such Voice' "$ini" || e2e_fail "the player's choice was not kept in options.ini"
e2e_close_game
echo "PASS: a voice chosen in the options reached the daemon, was kept and given again; a missing one fell back"
