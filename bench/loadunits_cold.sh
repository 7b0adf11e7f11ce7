#!/usr/bin/env bash
# The one cold load of 555 unit types with pictures and sounds, as the game meets it: each sample a
# fresh process, timed from its exec to its end, with the floor (listing the folders and reading each
# unit.txt and pic.bmp once) in a fresh process of the same program beside it, alternately. With more
# than one build folder, each one's load takes its turn in every round (an older build beside a newer).
# Usage: bench/loadunits_cold.sh SAMPLES BUILD_FOLDER [MORE_BUILD_FOLDERS...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
samples=$1
shift
for b in "$@"; do [ -x "$b/bench_loadunits" ] || { echo "no benchmark at $b/bench_loadunits" >&2; exit 1; }; done
work=$(mktemp -d "${TMPDIR:-/tmp}/grindlemoor-cold.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$here/../tools/gen_units.py" 555 "$work/Units" >/dev/null
python3 - "$work" "$samples" "$@" <<'PY'
import statistics, subprocess, sys, time
folder, samples, builds = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
runs = [("floor", builds[0])] + [("load", b) for b in builds]
since_exec = {r: [] for r in runs}
inside = {r: [] for r in runs}
for _ in range(samples):
    for what, build in runs:
        start = time.perf_counter()
        out = subprocess.run([build + "/bench_loadunits", "--once", what, folder], capture_output=True, text=True,
                             check=True)
        since_exec[(what, build)].append((time.perf_counter() - start) * 1000)
        inside[(what, build)].append(float(out.stdout))
floor_exec = statistics.median(since_exec[runs[0]])
floor_inside = statistics.median(inside[runs[0]])
print(f"median of {samples} fresh processes each; floor from exec {floor_exec:.2f} ms, inside {floor_inside:.2f} ms")
for r in runs[1:]:
    e, i = statistics.median(since_exec[r]), statistics.median(inside[r])
    print(f"load ({r[1]}): from exec {e:.2f} ms = {e / floor_exec:.2f} x floor; inside {i:.2f} ms = {i / floor_inside:.2f} x floor")
PY
