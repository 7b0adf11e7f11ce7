#!/usr/bin/env bash
# The README's package command on a fresh clone, where build/ does not exist yet: package.sh must get
# through its configure step and hand on to the build and to CPack. The configure is real; the build
# and CPack, which the normal build and tests/install cover, are stood in for to keep this short.
# Usage: fresh_clone.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
if ! git -C "$src" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "skipped: $src is no git checkout"
  exit 0
fi
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
git clone -q "$src" "$work/clone"  # what is committed: a clone has no build/ and no dist/

real_cmake=$(command -v cmake)
cat >"$work/bin/cmake" <<STUB
#!/usr/bin/env bash
# The configure runs; a build only notes that it was asked for.
if [ "\${1:-}" = "--build" ]; then echo "built \$2" >>"$work/steps"; exit 0; fi
exec "$real_cmake" "\$@"
STUB
cat >"$work/bin/cpack" <<STUB
#!/usr/bin/env bash
echo "packed in \$PWD" >>"$work/steps"
touch grindlemoor_0.8~beta_amd64.deb
STUB
chmod +x "$work/bin/cmake" "$work/bin/cpack"

(cd "$work/clone" && PATH="$work/bin:$PATH" scripts/package.sh >"$work/out" 2>&1) ||
  { cat "$work/out"; echo "FAIL: scripts/package.sh stops on a fresh clone"; exit 1; }
grep -qx "built build/package" "$work/steps" || { cat "$work/out"; echo "FAIL: package.sh did not build"; exit 1; }
grep -qx "packed in $work/clone/build/package" "$work/steps" || { cat "$work/out"; echo "FAIL: no CPack run"; exit 1; }
echo "PASS: scripts/package.sh runs on a fresh clone"
