#!/usr/bin/env bash
# The Windows window end to end, under Xvfb and Wine. Checks that vell.exe
# needs only Windows' own DLLs; in a fresh folder of sample pictures starts
# it, checks its layout, client size and first picture, then drags the upper
# slider's thumb, clicks in its channel and presses the Right key, presses
# Blur with the mouse and Light with the keypad's Enter, ticks Noise and
# unticks it, presses Blur with Return and Light with Space; after each step
# it takes a screenshot of the client area and checks that it is, pixel for
# pixel outside the controls, the picture vell-replay.exe gives for the same
# events stretched by the project's nearest-pixel rule. Then Alt+F4 and exit
# code 0; the layout again at 120, 144 and 192 dots per inch, the picture at
# 144; a start without lens.bmp,
# which must show the error box "Cannot open file lens.bmp." and then the
# window; and, when the installer was built, a silent install of the
# stripped programs with its size computed, vell-replay.exe --version from
# the installed folder, the window opened from the Start-menu entry, a
# silent uninstall and a silent install while it runs, which must end with
# exit code 3 and change nothing, and a silent uninstall that leaves
# nothing.
#   e2e-windows.sh [--window-shot FILE]   also saves the window just after the drag
# VELL_WINDOWS_BUILD_DIR picks a build folder to use as it is; by default
# build-windows/ is configured with `cmake --preset windows` and brought up
# to date.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shot_out=""
if [ "${1:-}" = "--window-shot" ]; then
  shot_out=$(realpath -m "$2")
fi
build=${VELL_WINDOWS_BUILD_DIR:-}
if [ -z "$build" ]; then
  build=$root/build-windows
  (cd "$root" && cmake --preset windows >/dev/null)
  cmake --build "$build" --parallel
fi
vell=$build/src/app/vell.exe
replay=$build/tools/vell-replay.exe
samples=$build/tools/vell-samples.exe
probe=$build/tests/ui/win32/vell-window-probe.exe

# shellcheck source=lib/common.sh
. "$root/scripts/lib/common.sh"
# shellcheck source=lib/windows.sh
. "$root/scripts/lib/windows.sh"
# shellcheck source=lib/wine.sh
. "$root/scripts/lib/wine.sh"

# Linked statically: only DLLs that come with Windows.
dlls=$(windows_dlls "$vell") || fail "vell.exe needs more than Windows' own DLLs"
echo "e2e-windows: vell.exe ($(stat -c %s "$vell") bytes) needs $dlls"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  # Wine first, so that nothing of it sees its display go.
  wine_stop
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
note() { echo "e2e-windows: $*"; }

# shellcheck source=lib/display.sh
. "$root/scripts/lib/display.sh"
start_xvfb "$work" 1280x1024x24 || fail "Xvfb did not start"
# The display comes first: Wine's desktop takes the display there is then.
wine_start "$build"
dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }

mkdir "$work/pictures"
(cd "$work/pictures" && wine "$samples" . >/dev/null)

# shellcheck source=lib/window.sh
. "$root/scripts/lib/window.sh"
start() {   # start vell.exe in folder $1
  (cd "$1" && exec wine "$vell") & vell_pid=$!
}
check() { "$@" >"$work/probe.log" 2>&1 || { cat "$work/probe.log" >&2; fail "failed: ${*:2}"; }; }
window() { window_open "$vell_pid" || fail "see above"; }
close() {   # Alt+F4 as the user would, and exit code 0
  xdotool windowfocus --sync "$wid"
  window_close "$vell_pid" || fail "see above"
  local code=0
  wait "$vell_pid" || code=$?
  [ "$code" -eq 0 ] || fail "vell.exe ended with exit code $code"
}
key() { xdotool key "$@"; sleep 0.3; }
shoot() {   # the client area as a 24-bit BMP
  sleep 0.3
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -type TrueColor "BMP3:$work/shot.bmp"
}
expect() {  # the client area shows what vell-replay.exe makes of these events
  if [ $# -eq 0 ]; then
    cp "$work/pictures/landscape.bmp" "$work/expected.bmp"
  else
    (cd "$work/pictures" && wine "$replay" "$@" -o ../expected.bmp)
  fi
  shoot
  check wine "$probe" shows "$(winepath -w "$work/shot.bmp")" "$(winepath -w "$work/expected.bmp")"
  note "shows ${*:-the landscape}: $(grep -o '[0-9]* pixels outside the controls compared' "$work/probe.log")"
}

dpi 96
start "$work/pictures"
window
check wine "$probe" layout 96
note "layout at 96 dpi: $(tail -1 "$work/probe.log")"
# Without a window manager Wine's X window is the client area alone.
read -r client_x client_y client_width client_height <<<"$(wine "$probe" client | tr -d '\r')"
[ "$client_x $client_y $client_width $client_height" = "$X $Y $WIDTH $HEIGHT" ] ||
  fail "the X window is ${WIDTH}x$HEIGHT at $X,$Y, the client area ${client_width}x$client_height at $client_x,$client_y"
note "client area ${WIDTH}x$HEIGHT at $X,$Y"
expect

# The upper slider: its thumb dragged a little way, then a click in the
# channel to the thumb's right pages by 2 and the Right key steps by 1.
# The trackbar's thumb at its left end is centred further in than Qt's.
upper_thumb=(13 13)
window_drag_upper_slider 23 33 43
dragged=$(wine "$probe" position | tr -d '\r')
[ "$dragged" -gt 0 ] || fail "the drag left the upper slider at $dragged"
[ -z "$shot_out" ] || import -window "$wid" "$shot_out"
expect "blend=$dragged"
window_click 150 13
key Right
expect "blend=$((dragged + 3))"
window_click_control blur
expect "blend=$((dragged + 3))" blur
key shift+Tab KP_Enter             # from Blur back to Light, pressed by the keypad's Enter
expect "blend=$((dragged + 3))" blur light

# Noise for a moment: the ticks that came are found among the candidates.
# shellcheck disable=SC2086 # "X Y"
window_at ${control[noise]}
begin=$(date +%s%N)
xdotool click 1; sleep 0.1; xdotool click 1
elapsed=$(( ($(date +%s%N) - begin) / 1000000 ))
shoot
candidates=()
for n in $(seq 1 60); do
  candidates+=("$work/noise-$n.bmp")
done
printf '%s\n' $(seq 1 60) | xargs -P 4 -I {} sh -c 'cd "$1" && wine "$2" "$4" blur light "$5*tick" -o "$3/noise-$5.bmp"' _ \
  "$work/pictures" "$replay" "$work" "blend=$((dragged + 3))" {}
windows_paths=()
for c in "${candidates[@]}"; do windows_paths+=("$(winepath -w "$c")"); done
check wine "$probe" shows "$(winepath -w "$work/shot.bmp")" "${windows_paths[@]}"
ticks=$(( $(sed -n 's/^match: //p' "$work/probe.log" | tr -d '\r') + 1 ))
note "Noise ticked and unticked: shows blend=$((dragged + 3)) blur light $ticks*tick, about $elapsed ms apart"
# From Noise, Tab passes Light and wraps to Blur: Return presses it; then
# Shift+Tab goes back to Light, which Space presses.
key Tab Tab Return
expect "blend=$((dragged + 3))" blur light "$ticks*tick" blur
key shift+Tab space
expect "blend=$((dragged + 3))" blur light "$ticks*tick" blur light
# Every size change draws the whole picture at the new size: maximised and
# restored, maximised, grown and shrunk.
restored="${WIDTH}x$HEIGHT"
read -r _ _ form_w form_h <<<"$(layout_bounds Form)"
for size in "maximise restore" maximise "600 500" "300 250" "$form_w $form_h"; do
  if [ "$size" = "maximise restore" ]; then
    check wine "$probe" size maximise
    check wine "$probe" size restore
  else
    # shellcheck disable=SC2086 # "WIDTH HEIGHT"
    check wine "$probe" size $size
  fi
  # With no window manager here, Wine's X window keeps its size on a
  # maximise or a restore: it is given the client area's, as a window
  # manager would, and the window is then asked where its client area is.
  # Wine then takes the window for one the manager sized, no longer
  # maximised, so a restore after it would change nothing: the restore is
  # checked first, straight after a maximise.
  read -r X Y WIDTH HEIGHT <<<"$(wine "$probe" client | tr -d '\r')"
  xdotool windowmove "$wid" "$X" "$Y" windowsize "$wid" "$WIDTH" "$HEIGHT"
  sleep 0.5
  read -r X Y WIDTH HEIGHT <<<"$(wine "$probe" client | tr -d '\r')"
  case $size in
    "maximise restore") [ "${WIDTH}x$HEIGHT" = "$restored" ] || fail "restored to ${WIDTH}x$HEIGHT, not $restored" ;;
    maximise) [ "$WIDTH" -gt "${restored%x*}" ] || fail "maximised to ${WIDTH}x$HEIGHT" ;;
  esac
  expect "blend=$((dragged + 3))" blur light "$ticks*tick" blur light
  note "after $size: ${WIDTH}x$HEIGHT"
done
close
note "Alt+F4: exit code 0"

# The layout at 120, 144 and 192 dots per inch, where edges that meet at 96
# must still meet; the picture at 144.
for scale in 120 144 192; do
  dpi "$scale"
  start "$work/pictures"
  window
  check wine "$probe" layout "$scale"
  note "layout at $scale dpi: $(tail -1 "$work/probe.log")"
  [ "$scale" -ne 144 ] || expect
  close
done
dpi 96

# Without lens.bmp: one error box, then the window with the landscape.
mkdir "$work/no-lens"
cp "$work/pictures/landscape.bmp" "$work/pictures/leafs.bmp" "$work/no-lens/"
start "$work/no-lens"
check wine "$probe" errorbox "Cannot open file lens.bmp."
note "error box: \"Cannot open file lens.bmp.\", an icon and one OK button"
window
expect
close

installer=$(ls "$build"/vell-*-setup.exe 2>/dev/null | head -1 || true)
if [ -z "$installer" ]; then
  note "no installer built (makensis missing): install round trip skipped"
  note "ok"
  exit 0
fi
c_drive=$WINEPREFIX/drive_c
installed=$c_drive/Program\ Files/vell
listing() { find "$c_drive" -path '*/[Tt]emp' -prune -o -print | sort; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\vell'
uninstall() {   # the uninstaller copies itself elsewhere and returns at once
  wine 'C:\Program Files\vell\uninstall.exe' /S
  for _ in $(seq 100); do [ -e "$installed" ] || break; sleep 0.1; done
}
# What an earlier run that failed midway left.
[ ! -e "$installed/uninstall.exe" ] || uninstall
listing >"$work/before.txt"
wine "$installer" /S || fail "the installer failed"
[ -x "$installed/vell.exe" ] || fail "nothing installed under Program Files\\vell"
version=$(wine 'C:\Program Files\vell\vell-replay.exe' --version | tr -d '\r')
[ "$version" = "vell-replay $(sed -n 's/^project(vell VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ] ||
  fail "the installed vell-replay.exe says \"$version\""
note "installed: $version"
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "no uninstaller registered"
for exe in vell vell-replay vell-samples; do
  cmp "$installed/$exe.exe" "$build/packaging/win32/stripped/$exe.exe" || fail "the installed $exe.exe is not stripped"
done
# Apps & features shows the size of what was installed, in KiB.
size=$(wine reg query "$uninstall_key" /v EstimatedSize | sed -n 's/.*REG_DWORD\s*0x\([0-9a-fA-F]*\).*/\1/p')
bytes=$(find "$installed" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
[ $((16#${size:-0} - bytes / 1024)) -ge -1 ] && [ $((16#${size:-0} - bytes / 1024)) -le 1 ] ||
  fail "EstimatedSize says $((16#${size:-0})) KiB for $((bytes / 1024)) KiB installed"
note "installed the stripped programs, $((16#$size)) KiB as Apps & features shows it"
# The Start-menu entry opens the window on the installed pictures: no error box.
# The shortcut's program is no child of this shell: its window is watched.
wine start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\vell.lnk'
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --name '^Form_vell$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "the Start-menu entry opened no window"
sleep 0.5
window_geometry
expect
# While it runs, neither the uninstaller nor the installer changes anything:
# silently, they end with exit code 3. The uninstaller runs in place (_?=)
# so that its exit code is its own, from a batch file, which passes the
# folder's blank as it stands.
files() { find "$installed" -printf '%p %s %T@\n' | sort; }
files >"$work/running-before.txt"
printf '@"C:\\Program Files\\vell\\uninstall.exe" /S _?=C:\\Program Files\\vell\r\n@exit /b %%ERRORLEVEL%%\r\n' \
  >"$work/uninstall-in-place.bat"
code=0
wine cmd /c "$(winepath -w "$work/uninstall-in-place.bat")" >/dev/null || code=$?
[ "$code" -eq 3 ] || fail "uninstalling while vell.exe runs ended with exit code $code"
code=0
wine "$installer" /S || code=$?
[ "$code" -eq 3 ] || fail "installing while vell.exe runs ended with exit code $code"
files >"$work/running-after.txt"
diff "$work/running-before.txt" "$work/running-after.txt" >&2 || fail "a program's run did not keep its installation as it was"
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "the uninstall key went while vell.exe ran"
note "while vell.exe runs: a silent uninstall and a silent install end with exit code 3 and change nothing"
xdotool windowfocus --sync "$wid" key alt+F4
for _ in $(seq 50); do xdotool search --name '^Form_vell$' >/dev/null 2>&1 || break; sleep 0.1; done
note "the Start-menu entry \"vell\" opens the window on the installed pictures"
uninstall
listing >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" >&2 || fail "the uninstaller left files behind"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller left its registry key"
note "uninstalled: no file and no key left"
note "ok"
