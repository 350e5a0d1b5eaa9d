#!/usr/bin/env bash
# Makes the Debian package in the build folder and checks it: lintian finds
# no error in it; it installs into a throwaway root, where its desktop entry,
# AppStream metadata and manual pages pass their validators and vell-replay
# runs; and it removes from there without leaving a file behind. Nothing
# outside the build folder changes, except under CI=true, where the package
# is also installed into this system and removed again, as a user would.
# VELL_BUILD_DIR picks the build folder (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELL_BUILD_DIR:-$root/build}
# shellcheck source=lib/common.sh
. "$root/scripts/lib/common.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -f "$build"/vell_*.deb
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$build"/vell_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "cpack made no vell_*.deb"
version=$(dpkg-deb -f "$deb" Version)
echo "package-check: $(basename "$deb")"
dpkg-deb -f "$deb" Depends | sed 's/^/Depends: /'

echo "lintian $(basename "$deb")"
# Errors fail the check; a warning is shown, to be fixed, or overridden
# with its reason in an overrides file the package carries.
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian found errors"; }
grep -v '^running with root privileges' "$work/lintian.log" || true

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }')

# install_package DIR and remove_package DIR: dpkg -i and dpkg -r (the
# commands in dpkg and dpkg_query, for the root at DIR), then a check that
# every file of the package is there, or gone.
install_package() {
  echo "dpkg -i $(basename "$deb") (root ${1:-/})"
  "${dpkg[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
  while read -r file; do
    [ -e "$1/$file" ] || fail "dpkg -i left out /$file"
  done <<<"$files"
}
remove_package() {
  echo "dpkg -r vell (root ${1:-/})"
  "${dpkg[@]}" -r vell >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r failed"; }
  "${dpkg_query[@]}" -W -f='${Status}\n' vell 2>/dev/null | grep -q 'install ok installed' && fail "vell is still installed"
  while read -r file; do
    [ ! -e "$1/$file" ] || fail "dpkg -r left /$file"
  done <<<"$files"
}
run_replay() {
  local ran
  ran=$("$1/usr/bin/vell-replay" --version)
  [ "$ran" = "vell-replay $version" ] || fail "$1/usr/bin/vell-replay --version said \"$ran\""
  echo "$ran"
}

# The throwaway root starts with an empty database of its own, so dpkg can
# check no dependency there; the programs run on the system's libraries.
throwaway=$work/root
mkdir -p "$throwaway/var/lib/dpkg/info" "$throwaway/var/lib/dpkg/updates"
touch "$throwaway/var/lib/dpkg/status"
dpkg=(dpkg --root="$throwaway" --log="$work/dpkg-actions.log" --force-not-root --force-depends)
dpkg_query=(dpkg-query --root="$throwaway")
install_package "$throwaway"

share=$throwaway/usr/share
for file in bin/vell bin/vell-replay bin/vell-samples \
    share/man/man1/vell.1.gz share/man/man1/vell-replay.1.gz share/man/man1/vell-samples.1.gz \
    share/vell/landscape.bmp share/vell/leafs.bmp share/vell/lens.bmp \
    share/doc/vell/copyright share/doc/vell/changelog.gz; do
  [ -e "$throwaway/usr/$file" ] || fail "the package holds no /usr/$file"
done
desktop=("$share"/applications/*.desktop)
metainfo=("$share"/metainfo/*.metainfo.xml)
id=$(basename "${desktop[0]}" .desktop)
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no icon $id.svg"

echo "desktop-file-validate $(basename "${desktop[0]}")"
out=$(desktop-file-validate "${desktop[0]}") || { echo "$out" >&2; fail "the desktop entry is not valid"; }
[ -z "$out" ] || echo "$out"
echo "appstreamcli validate --no-net $(basename "${metainfo[0]}")"
appstreamcli validate --no-net "${metainfo[0]}" || fail "the AppStream metadata is not valid"
grep -q "<release version=\"$version\"" "${metainfo[0]}" || fail "the metadata has no release $version"
for page in "$share"/man/man1/*.1.gz; do
  echo "man --warnings -l $(basename "$page")"
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings" >&2; fail "$(basename "$page") renders with warnings"; }
done

run_replay "$throwaway"
remove_package "$throwaway"

if [ "${CI:-}" = true ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # dpkg does not wait for a lock that apt or another dpkg holds.
  dpkg_retry() {
    for _ in $(seq 30); do
      "${sudo[@]}" dpkg "$@" 2>"$work/dpkg.err" && return 0
      grep -q 'lock' "$work/dpkg.err" || { cat "$work/dpkg.err" >&2; return 1; }
      sleep 2
    done
    cat "$work/dpkg.err" >&2
    return 1
  }
  dpkg=(dpkg_retry)
  dpkg_query=(dpkg-query)
  install_package ""
  run_replay ""
  remove_package ""
fi
echo "package-check: ok"
