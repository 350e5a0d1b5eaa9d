# Wine for the Windows build, for the scripts that build or run it
# (test-windows.sh, cross-check.sh). Source it.
#
# wine_start BUILD_DIR: points Wine at the prefix inside BUILD_DIR that the
# toolchain file names (never the user's ~/.wine), keeps one wineserver
# running for it until wine_stop, and starts Wine's own services with no
# output of theirs: a service that a build step or a test started would hold
# that step's pipe open, and each start would wait for a server to come up.
wine_start() {
  WINEPREFIX=$(realpath -m "$1")/wine-prefix
  export WINEPREFIX WINEDEBUG=-all
  # No Mono or Gecko to offer to download: the programs need neither.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  # A server already running for the prefix is used as it is.
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wine wineboot </dev/null >/dev/null 2>&1
}

# Ends the server and every process of the prefix, and waits until they are
# gone, so that a script starting next does not meet a server on its way out.
wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
}
