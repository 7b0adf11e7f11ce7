#!/usr/bin/env bash
# The real program measured from outside on the largest map (150 spots on 35 paths, every spot
# taken), in caption mode and with the voice: with GRINDLEMOOR_TRACE set, the game writes one line
# per key with the moments the key arrived, reached the speech output, started its sound and saw the
# picture drawn. Arrow keys walk a path, turns are ended, two lines of each report heard and the
# report closed. The test checks
# that every key has its line and that speech comes first; the figures are printed, to be read.
# Usage: trace.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

e2e_skip_unless Xvfb xdotool python3
[ -x "$2/bigsave" ] || { echo "skipped: no bigsave tool in $2"; exit 0; }
e2e_begin "$1"
mkdir -p "$e2e_work/game/saves"
"$2/bigsave" "$e2e_work/game" "$e2e_work/game/saves/big" || e2e_fail "the largest map could not be saved"
e2e_start_x
e2e_start_voice_if_installed

arrows=60
turns=12
press() { e2e_press_traced "$1" "${2:-1}" "$mode"; }

run_mode() {
    mode=$1
    trace="$e2e_work/trace-$mode.txt"
    rm -f "$trace"
    printf ' %s \r\n 7 \r\n' "$2" >"$e2e_work/game/progress.ini"
    export GRINDLEMOOR_TRACE="$trace"
    e2e_start_game
    e2e_focus_game_window
    sleep 0.5  # the welcome
    for k in Down Down Return Down Return; do press "$k"; done  # load the saved game "big"
    loaded=$(e2e_trace_lines)
    for ((n = 0; n < arrows; n++)); do press Right; done
    for ((n = 0; n < turns; n++)); do
        press shift+Return 2
        press Down
        press Down
        press End     # the report's last item, "Close battle report"
        press Return  # closes it
    done
    unset GRINDLEMOOR_TRACE
    e2e_close_game
    python3 - "$trace" "$loaded" "$arrows" "$turns" "$mode" <<'PY' || e2e_fail "$mode: the trace does not show speech first"
import statistics, sys
path, loaded, arrows, turns, mode = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
keys = []
for line in open(path):
    w = line.split()
    assert w[0::2] == ["key", "shift", "arrival", "speech", "sound", "repaint"], line
    keys.append(dict(zip(w[0::2], map(int, w[1::2]))))
keys = [k for k in keys[loaded:] if k["key"] not in (16, 17, 18)]  # a modifier alone says nothing
assert len(keys) == arrows + 5 * turns, f"{len(keys)} keys traced after loading"
field = keys[:arrows]
ends = keys[arrows::5]
report = keys[arrows + 1::5] + keys[arrows + 2::5]
assert all(k["key"] == 39 for k in field) and all(k["key"] == 13 and k["shift"] == 1 for k in ends)
bad = []
for k in field + ends + report:
    if not (0 < k["arrival"] <= k["speech"]):
        bad.append(f"no speech after arrival: {k}")
    if k["sound"] >= 0 and k["sound"] < k["speech"] and k not in ends:
        bad.append(f"a sound before the speech: {k}")
    if k["repaint"] >= 0 and k["repaint"] < k["speech"]:
        bad.append(f"drawn before the speech: {k}")
for k in report:
    if k["sound"] < 0:
        bad.append(f"a report line without its sound: {k}")
if bad:
    print("\n".join(bad[:10]))
    sys.exit(1)
def show(what, values):
    values = sorted(values)
    print(f"{mode}: {what}: median {statistics.median(values):.0f} us, worst {values[-1]} us over {len(values)} keys")
show("arrow key to its speech call", [k["speech"] - k["arrival"] for k in field])
show("Shift+Enter to \"Battle report\"", [k["speech"] - k["arrival"] for k in ends])
show("Shift+Enter to the end of the full repaint", [k["repaint"] - k["arrival"] for k in ends if k["repaint"] >= 0])
show("report key to its sound starting", [k["sound"] - k["arrival"] for k in report])
PY
}

run_mode caption 1
if command -v speech-dispatcher >/dev/null 2>&1; then
    run_mode voice 0
else
    echo "SKIP: voice mode (no speech-dispatcher installed)"
fi
echo "PASS: every key on the largest map traced, speech first"
