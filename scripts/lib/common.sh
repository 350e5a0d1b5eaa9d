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

# say_retried LOG: names each test that CTest ran again (a repeat
# until-pass) in its LastTest.log, with what its failed run printed, so
# that a flaky test is seen, not hidden.
say_retried() {
  local me=${0##*/} name
  sed -n 's/^[0-9]*\/[0-9]* Testing: //p' "$1" | sort | uniq -d | while read -r name; do
    echo "${me%.sh}: $name failed once and passed when run again; its failed run printed:"
    awk -v name="$name" '
      /^[0-9]+\/[0-9]+ Testing: / { current = substr($0, index($0, ": ") + 2); next }
      current != name { next }
      /^Output:/ { output = 1; next }
      output && /^----------/ { shown = 1; next }
      /^<end of output>/ && shown { exit }
      shown { print "  " $0 }' "$1" | tail -n 20
  done
}
