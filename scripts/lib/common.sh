# Sourced by the scripts: one way to fail, and Qt's runtime folder.

# fail MESSAGE...: says MESSAGE on standard error after the script's name,
# and ends the script.
fail() {
  local name=${0##*/}
  echo "${name%.sh}: $*" >&2
  exit 1
}

# qt_runtime_dir FOLDER: gives Qt a runtime folder inside FOLDER, private
# as Qt asks; without one it warns at every start.
qt_runtime_dir() {
  export XDG_RUNTIME_DIR=$1/runtime
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
}
