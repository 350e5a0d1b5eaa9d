# Google Benchmark's sources for a build whose target has no package of it
# (Windows, as GoogleTest's come from Debian's googletest package): Debian's
# source package of the version the machine's libbenchmark-dev has, fetched
# through the machine's own archive entries taken as source entries, with
# apt's lists and downloads kept beside DEST, so that the machine's apt state
# stays as it was. Source it.
#
# benchmark_source DEST: unpacks the sources into DEST, once (of another
# version where the archive no longer has the machine's); returns 1, with
# apt's words in DEST.log, where it gives none.
benchmark_source() {
  local dest=$1
  [ -f "$dest/CMakeLists.txt" ] && return 0
  local apt log
  apt=$(realpath -m "$dest.apt")
  log=$(realpath -m "$dest.log")
  rm -rf "$apt" "$dest"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$apt/unpack"
  : >"$apt/sources.list"
  [ ! -f /etc/apt/sources.list ] || sed -n 's/^deb\s/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  local list
  for list in /etc/apt/sources.list.d/*.sources; do
    if [ -f "$list" ]; then
      sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt/sources.list.d/$(basename "$list")"
    fi
  done
  local options=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User="$(id -un)" -qq)
  local version
  version=$(dpkg-query -W -f='${source:Version}' libbenchmark-dev 2>/dev/null || true)
  # An entry that has no sources (another vendor's) fails the update, not
  # the lookup in the others.
  apt-get "${options[@]}" update >"$log" 2>&1 || true
  if (cd "$apt/unpack" && { apt-get "${options[@]}" source "benchmark${version:+=$version}" ||
      apt-get "${options[@]}" source benchmark; }) >>"$log" 2>&1 &&
    mv "$apt"/unpack/benchmark-*/ "$dest" 2>>"$log"; then
    rm -rf "$apt" "$log"
    return 0
  fi
  rm -rf "$apt"
  return 1
}
