# Sourced by the library builders (windows-deps.sh, web-deps.sh): Debian's source packages, fetched
# through a private apt list made from the archives this machine already uses.
#   debian_sources_init DIR        writes DIR/sources.list and DIR's lists, runs apt-get update
#   debian_source DIR PKG VERSION TREE
#                                  fetches PKG's source into DIR/src-PKG, checks that its upstream
#                                  version is VERSION and unpacks it into TREE
#   library_cache_begin CACHE DIR  takes CACHE's lock, held until the builder ends; true when DIR holds
#                                  a finished build, else DIR is made empty, with src/ and build/, for one
#   library_cache_finish DIR       drops the build's leftovers and stamps DIR as finished
# Messages go to stderr, so that the callers' stdout stays theirs.

debian_sources_init() {
  local dir=$1 f
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
  # Only deb-src lines for the archives this machine already uses: no host is written anywhere.
  local list=$dir/sources.list
  : >"$list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v out="$list" '
      function flush() { if (uris != "") { n = split(uris, u, " "); m = split(suites, s, " ");
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] " u[i] " " s[j] " " comps >> out }
        uris = ""; suites = ""; comps = "" }
      /^[ \t]*$/ { flush(); next }
      /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
      END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb[[:space:]]' "$f" | sed -E 's/^deb[[:space:]]/deb-src /' >>"$list" || true
  done
  [ -s "$list" ] || { echo "No apt sources found to take the source packages from" >&2; return 1; }
  DEBIAN_SOURCES_APT=(-o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts=/dev/null
                      -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Debug::NoLocking=1)
  apt-get "${DEBIAN_SOURCES_APT[@]}" -q update >&2
}

debian_source() {
  local dir=$1 pkg=$2 want=$3 tree=$4 dsc got
  mkdir -p "$dir/src-$pkg"
  (cd "$dir/src-$pkg" && apt-get "${DEBIAN_SOURCES_APT[@]}" -q source --download-only "$pkg" >&2)
  dsc=$(ls "$dir/src-$pkg"/*.dsc | head -1)
  got=$(sed -n 's/^Version: //p' "$dsc" | sed -E 's/^[0-9]+://; s/[-+~].*$//')
  if [ "$got" != "$want" ]; then
    echo "Debian's $pkg is $got, not $want: update the versions in the script that builds it" >&2
    return 1
  fi
  mkdir -p "$(dirname "$tree")"
  dpkg-source -x "$dsc" "$tree" >&2
}

# Called as an if's condition, where set -e does not hold: each step that fails ends the builder itself.
library_cache_begin() {
  local cache=$1 dir=$2
  mkdir -p "$cache" || exit 1
  exec 9>"$cache/.lock" || exit 1
  flock 9 || exit 1
  # The stamp is written last: without it the folder is a half-built leftover and is built again.
  [ -f "$dir/complete" ] && return 0
  rm -rf "$dir" || exit 1
  mkdir -p "$dir/src" "$dir/build" || exit 1
  return 1
}

library_cache_finish() {
  local dir=$1
  rm -rf "$dir/build" "$dir/src" "$dir/apt"
  touch "$dir/complete"
}
