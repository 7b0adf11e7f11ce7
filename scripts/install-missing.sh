# Sourced by the deps scripts: install_missing PACKAGE... installs, as root or through sudo, those of
# the Debian packages that are not installed yet, and does nothing when all are there.
install_missing() {
  # The test stages install what each needs at once; apt allows one at a time, so they take turns,
  # and each looks again for what is missing once it has its turn.
  if [ -z "${GM_APT_LOCKED:-}" ] && command -v flock >/dev/null; then
    (
      flock 9
      GM_APT_LOCKED=1 install_missing "$@"
    ) 9>"${TMPDIR:-/tmp}/grindlemoor-apt.lock"
    return
  fi
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
      sudo=(sudo)
    else
      echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      return 1
    fi
  fi
  # Another program's apt (an unattended upgrade) is waited for rather than failed on.
  local wait=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait[@]}" update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
}
