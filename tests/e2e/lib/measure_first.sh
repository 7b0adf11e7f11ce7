#!/usr/bin/env bash
# Measures the moments a player meets first, in the real program under Xvfb in caption mode, from its
# key trace (GRINDLEMOOR_TRACE), each sample a fresh start of the program: the first Shift+Enter of a
# new game on the default map (its cue sounds before "Battle report" is said), from the key's arrival
# to its speech call; and the load of the largest saved map (150 spots on 35 paths, every spot taken),
# from the load's speech call to the end of the first repaint after it; and on that map a key pressed
# right behind Shift+Enter (both sent in one go, as a player who reads the report's first line at once
# does), from the moment they were sent to the Down's speech call, the time the player waits; and the
# same on that map holding only two clerks who work 8,333 times a turn (bigsave --busiest), near the
# heaviest turn a loaded game may have (some 16,700 report lines). The program is given a second
# before the first key and before the measured one, as a player gives it, and SDL's disk driver for a
# sound card (into /dev/null), so that every sound is decoded and started. A figure to read, not a test.
# Usage: measure_first.sh PROGRAM_FOLDER BUILD_FOLDER [SAMPLES]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

samples=${3:-10}
e2e_skip_unless Xvfb xdotool python3
[ -x "$2/bigsave" ] || { echo "skipped: no bigsave tool in $2"; exit 0; }
e2e_begin "$1"
mkdir -p "$e2e_work/game/saves"
"$2/bigsave" "$e2e_work/game" "$e2e_work/game/saves/big" || e2e_fail "the largest map could not be saved"
e2e_start_x
export SPEECHD_CMD=/bin/false SPEECHD_ADDRESS="unix_socket:$e2e_work/no-daemon"

press() { e2e_press_traced "$@"; }  # key [trace lines it makes]
traced() { [ "$(e2e_trace_lines)" -ge "$1" ]; }
# One fresh start in caption mode, then the keys given; prints the trace line of the last key.
sample() {
    trace="$e2e_work/trace.txt"
    rm -f "$trace" "$e2e_work/game/debuglog.txt"
    printf ' 1 \r\n 7 \r\n' >"$e2e_work/game/progress.ini"
    export GRINDLEMOOR_TRACE="$trace"
    e2e_start env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=0 "$e2e_work/game/grindlemoor" >"$e2e_work/game.out" 2>&1
    game_pid=$started_pid
    e2e_focus_game_window
    sleep 1
    local k
    for k in "$@"; do
        case $k in
            pause) sleep 1 ;;
            shift+Return) press "$k" 2 ;;
            turn+Down)  # Shift, Enter and Down: three trace lines
                local want=$(($(e2e_trace_lines) + 3))
                sent=$(python3 "$here/sendkeys.py" shift+Return Down) || e2e_fail "the keys could not be sent"
                e2e_until 300 traced "$want" || e2e_fail "no trace lines for Shift+Enter and Down"
                ;;
            *) press "$k" ;;
        esac
    done
    tail -n "${lines:-1}" "$trace" | tr '\n' ' '; echo "${sent:+sent $sent}"; [ -n "${MEASURE_SHOW:-}" ] && tail -n 3 "$trace" >&2
    unset GRINDLEMOOR_TRACE
    e2e_close_game
}

turns=() loads=() afters=() busiest=()
for ((n = 0; n < samples; n++)); do
    # "key K shift S arrival A speech B sound C repaint D", in microseconds.
    # Without a speech daemon start-up says so in three boxes, answered first; then the main menu.
    turns+=("$(sample Return Return Return pause Return Return Return pause shift+Return)")
    loads+=("$(sample Return Return Return pause Down Down Return Down pause Return)")
    afters+=("$(lines=2 sample Return Return Return pause Down Down Return Down pause Return pause turn+Down)")
done
"$2/bigsave" --busiest "$e2e_work/game" "$e2e_work/game/saves/big" || e2e_fail "the busiest field could not be saved"
for ((n = 0; n < samples; n++)); do
    busiest+=("$(lines=2 sample Return Return Return pause Down Down Return Down pause Return pause turn+Down)")
done
python3 - "${#turns[@]}" "${turns[@]}" "${loads[@]}" "${afters[@]}" "${busiest[@]}" <<'PY'
import statistics, sys
n = int(sys.argv[1])
def parse(line):
    w = line.split()
    return dict(zip(w[0::2], map(int, w[1::2])))
turns = [parse(l) for l in sys.argv[2:2 + n]]
loads = [parse(l) for l in sys.argv[2 + n:2 + 2 * n]]
def pair(line):  # the Enter's trace line, the Down's, and the moment both were sent
    w = line.split()
    half = (len(w) - 2) // 2
    return parse(" ".join(w[:half])), parse(" ".join(w[half:2 * half])), int(w[-1])
afters = [pair(l) for l in sys.argv[2 + 2 * n:2 + 3 * n]]
busiest = [pair(l) for l in sys.argv[2 + 3 * n:]]
def show(what, values):
    values = sorted(values)
    print(f"{what}: median {statistics.median(values):.0f} us, least {values[0]} us, worst {values[-1]} us over {len(values)} starts")
show("first Shift+Enter of a game to \"Battle report\"", [k["speech"] - k["arrival"] for k in turns])
show("largest map loaded: its speech to the end of the first repaint", [k["repaint"] - k["speech"] for k in loads])
show("on it, Down pressed with Shift+Enter: sent to the Down's speech", [d["speech"] - sent for e, d, sent in afters])
show("  of that, sent to the Down taken by the game", [d["arrival"] - sent for e, d, sent in afters])
show("  and sent to the Enter taken", [e["arrival"] - sent for e, d, sent in afters])
show("the same on the busiest turn: sent to the Down's speech", [d["speech"] - sent for e, d, sent in busiest])
show("  of that, sent to the Enter taken", [e["arrival"] - sent for e, d, sent in busiest])
PY
