# Sourced by the scripts that need an X display of their own.

# start_xvfb FOLDER WxHxDEPTH [XVFB OPTIONS...]: starts Xvfb on a display
# number it picks itself, exports DISPLAY and sets xvfb_pid. FOLDER gets
# the display's number and Xvfb's log. Fails when Xvfb does not come up.
start_xvfb() {
  local folder=$1 screen=$2 _
  shift 2
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$folder/display" >/dev/null 2>"$folder/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$folder/display" ] && break; sleep 0.1; done
  [ -s "$folder/display" ] || return 1
  export DISPLAY=:$(cat "$folder/display")
}
