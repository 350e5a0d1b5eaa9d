#!/usr/bin/env bash
# Makes the Debian package in the build folder and checks it: the desktop
# entry, the AppStream metadata and the manual pages pass their validators,
# and the package installs, runs vell-replay from /usr/bin and removes
# without leaving a file behind. It installs into this system: run it on a
# machine where that is wanted, such as CI.
# VELL_BUILD_DIR picks the build folder (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELL_BUILD_DIR:-$root/build}
fail() { echo "package-check: $*" >&2; exit 1; }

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

dpkg-deb -x "$deb" "$work/root"
share=$work/root/usr/share
for file in bin/vell bin/vell-replay bin/vell-samples \
    share/man/man1/vell.1.gz share/man/man1/vell-replay.1.gz share/man/man1/vell-samples.1.gz \
    share/vell/landscape.bmp share/vell/leafs.bmp share/vell/lens.bmp; do
  [ -e "$work/root/usr/$file" ] || fail "the package holds no /usr/$file"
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

echo "dpkg -i $(basename "$deb")"
dpkg_retry -i "$deb" >/dev/null
ran=$(/usr/bin/vell-replay --version)
[ "$ran" = "vell-replay $version" ] || fail "/usr/bin/vell-replay --version said \"$ran\""
echo "$ran"
echo "dpkg -r vell"
dpkg_retry -r vell >/dev/null
dpkg-query -W -f='${Status}\n' vell 2>/dev/null | grep -q 'install ok installed' && fail "vell is still installed"
while read -r file; do
  [ -e "/$file" ] && fail "dpkg -r left /$file"
done < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }')
echo "package-check: ok"
