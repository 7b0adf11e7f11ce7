#!/usr/bin/env bash
# The one cold load of 555 unit types with pictures and sounds, as the game meets it: each sample a
# fresh process, timed from its exec to its end, with the floor (listing the folders and reading each
# unit.txt and pic.bmp once) in a fresh process of the same program beside it, alternately.
# Usage: bench/loadunits_cold.sh BUILD_FOLDER [SAMPLES]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench="$1/bench_loadunits"
samples=${2:-30}
[ -x "$bench" ] || { echo "no benchmark at $bench" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/grindlemoor-cold.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$here/../tools/gen_units.py" 555 "$work/Units" >/dev/null
python3 - "$bench" "$work" "$samples" <<'PY'
import statistics, subprocess, sys, time
bench, folder, samples = sys.argv[1], sys.argv[2], int(sys.argv[3])
runs = {"floor": [], "load": []}
inside = {"floor": [], "load": []}
for _ in range(samples):
    for what in ("floor", "load"):
        start = time.perf_counter()
        out = subprocess.run([bench, "--once", what, folder], capture_output=True, text=True, check=True)
        runs[what].append((time.perf_counter() - start) * 1000)
        inside[what].append(float(out.stdout))
m = {k: statistics.median(v) for k, v in runs.items()}
i = {k: statistics.median(v) for k, v in inside.items()}
print(f"from exec, median of {samples}: floor {m['floor']:.2f} ms, load {m['load']:.2f} ms, x_floor {m['load'] / m['floor']:.2f}")
print(f"inside the process: floor {i['floor']:.2f} ms, load {i['load']:.2f} ms, x_floor {i['load'] / i['floor']:.2f}")
PY
