#!/usr/bin/env bash
# The real program speaking through a private speech daemon with no sound card: the welcome reaches
# the daemon at the voice's starting rate and full volume.
# Usage: speechd_welcome.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

welcome=$e2e_welcome

e2e_skip_unless Xvfb xdotool speech-dispatcher
e2e_begin "$1"
e2e_start_x
e2e_start_speechd
log="$e2e_work/speechd/protocol.log"
# No progress.ini: the voice (mode 0) at rate 7.
e2e_start_game

said() { e2e_daemon_said "$1"; }
e2e_until 100 said "$welcome" || e2e_fail "the daemon never received the welcome"
# Rate 7 of the voice's -10..10 is 70 on the daemon's scale; volume 100 stays 100.
grep -qF "SET SELF RATE 70" "$log" || e2e_fail "the voice's rate 7 did not reach the daemon as 70"
grep -qF "SET SELF VOLUME 100" "$log" || e2e_fail "the voice's volume 100 did not reach the daemon as 100"
# The rate is given before the welcome is spoken.
[ "$(grep -nF "SET SELF RATE 70" "$log" | tail -n 1 | cut -d: -f1)" -lt "$(grep -nF "DATA:|$welcome" "$log" | cut -d: -f1)" ] ||
    e2e_fail "the welcome was spoken before the rate was set"
line_of() { grep -niF "$1" "$log" | head -n 1 | cut -d: -f1; }
# Speaking purges first: our own earlier text is cancelled, then the text goes out at text priority.
[ -n "$(line_of "CANCEL SELF")" ] && [ "$(line_of "CANCEL SELF")" -lt "$(line_of "DATA:|$welcome")" ] ||
    e2e_fail "the welcome was not preceded by a cancel of earlier speech"
grep -qF "SET SELF PRIORITY TEXT" "$log" || e2e_fail "the welcome did not go out at text priority"
grep -qiF "SET SELF PRIORITY important" "$log" && e2e_fail "routine speech went out with the important priority"
grep -qE "ERROR" "$e2e_work/game/debuglog.txt" && e2e_fail "start-up logged an error with the voice present"

e2e_close_game
echo "PASS: the welcome reached the speech daemon at rate 70 and volume 100"
