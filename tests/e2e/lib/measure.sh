#!/usr/bin/env bash
# Measures the real program under Xvfb with a private speech daemon already running: the time from
# launch to the welcome reaching the daemon, and the CPU it uses while it waits in the main menu.
# Usage: measure.sh PROGRAM_FOLDER [IDLE_SECONDS]   (a figure to read, not a test: it never fails on it)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

welcome=$e2e_welcome
idle_seconds=${2:-10}

e2e_skip_unless Xvfb speech-dispatcher
e2e_begin "$1"
e2e_start_x
e2e_start_speechd
log="$e2e_work/speechd/protocol.log"

launched=$(date +%s.%N)
e2e_start_game
said() { e2e_daemon_said "$welcome"; }
e2e_until 100 said || e2e_fail "the daemon never received the welcome"
# The daemon stamps each protocol line as "[Sun Dec 20 23:41:11 2026 : 580416]".
stamp=$(grep -F "DATA:|$welcome" "$log" | head -n 1 | sed -E 's/^\[([^:]+:[^:]+:[0-9]+ [0-9]+) : ([0-9]+)\].*/\1 \2/')
welcomed=$(printf '%s.%06d' "$(date -d "${stamp% *}" +%s)" "$((10#${stamp##* }))")
echo "start-up to the welcome: $(awk -v a="$launched" -v b="$welcomed" 'BEGIN { printf "%.0f", (b - a) * 1000 }') ms"

sleep 3  # let start-up's last paints and sounds settle
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
before=$(ticks)
sleep "$idle_seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle in the main menu: $((after - before)) ticks of 1/$hz s in $idle_seconds s =" \
    "$(awk -v t="$((after - before))" -v hz="$hz" -v s="$idle_seconds" 'BEGIN { printf "%.2f", t * 100 / (hz * s) }') % of one core"
e2e_close_game
