#!/usr/bin/env bash
# Runs the voice benchmark against a private speech-dispatcher that speaks into no sound card, as the
# end-to-end tests start it. Usage: bench/voice_with_daemon.sh BUILD_FOLDER [benchmark flags...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib/common.sh"

bench="$1/bench_voice"
shift
[ -x "$bench" ] || { echo "no benchmark at $bench" >&2; exit 1; }
e2e_skip_unless speech-dispatcher
e2e_work=$(mktemp -d "${TMPDIR:-/tmp}/grindlemoor-bench.XXXXXX")
trap e2e_cleanup EXIT
e2e_start_speechd
"$bench" "$@"
