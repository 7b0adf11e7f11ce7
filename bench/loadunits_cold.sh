#!/usr/bin/env bash
# The one cold load of 555 unit types with pictures and sounds, as the game meets it: each sample a
# fresh process, timed from its exec to the end of its work (the process's teardown is no part of a
# load; the whole process is shown beside it, and stands for it in a build older than this script),
# with the floor (listing the folders and reading each unit.txt and pic.bmp once) in a fresh process
# of the same program beside it, alternately. With more than one build folder, each one's load takes
# its turn in every round (an older build beside a newer).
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
to_done = {r: [] for r in runs}
whole = {r: [] for r in runs}
inside = {r: [] for r in runs}
for _ in range(samples):
    for what, build in runs:
        start = time.monotonic_ns()
        out = subprocess.run([build + "/bench_loadunits", "--once", what, folder], capture_output=True, text=True,
                             check=True)
        whole[(what, build)].append((time.monotonic_ns() - start) / 1e6)
        # An older build prints no moment of its end: its whole process stands for it.
        ms, *ended = out.stdout.split()
        to_done[(what, build)].append((int(ended[0]) - start) / 1e6 if ended else whole[(what, build)][-1])
        inside[(what, build)].append(float(ms))
def medians(r):
    return statistics.median(to_done[r]), statistics.median(inside[r]), statistics.median(whole[r])
fd, fi, fw = medians(runs[0])
print(f"median of {samples} fresh processes each; floor from exec to its end {fd:.2f} ms, inside {fi:.2f} ms,"
      f" whole process with its teardown {fw:.2f} ms")
for r in runs[1:]:
    d, i, w = medians(r)
    print(f"load ({r[1]}): from exec {d:.2f} ms = {d / fd:.2f} x floor; inside {i:.2f} ms = {i / fi:.2f} x floor;"
          f" whole process {w:.2f} ms = {w / fw:.2f} x floor")
PY
