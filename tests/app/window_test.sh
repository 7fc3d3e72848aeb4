#!/usr/bin/env bash
# Opens the game's window on the virtual display, presses F11 with a real key event and checks
# the window's real size on the display, fullscreen and back; then closes it as a window
# manager's close button does, and in a second run as a desktop's shutdown does (SIGTERM).
set -uo pipefail
game="$1"
close_window="$2"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
pid=""

fail() { echo "FAIL: $*"; cat "$log"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }

wait_for() {  # pattern seconds
  for _ in $(seq $(( $2 * 10 ))); do
    grep -q "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

size_of() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w "x" h}'; }

wait_for_size() {  # window size seconds
  for _ in $(seq $(( $3 * 10 ))); do
    [ "$(size_of "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

start() {
  : >"$log"
  "$game" --scene MainMenu >"$log" 2>&1 &
  pid=$!
  wait_for "Window opened" 30 || fail "the window did not open"
  window="$(xdotool search --sync --name '^Motorcade$' | head -1)"
  [ -n "$window" ] || fail "no window named Motorcade"
}

expect_clean_end() {  # how it was closed
  wait "$pid"
  local code=$?
  [ "$code" -eq 0 ] || fail "closed by $1, the program ended with status $code"
  grep -q "Window closed" "$log" || fail "closed by $1, the program did not close its window"
}

start
screen="$(xdotool getdisplaygeometry | tr ' ' x)"
windowed="$(size_of "$window")"
[ "$windowed" != "$screen" ] || fail "the window opened as large as the screen ($screen)"
xdotool key --window "$window" F11
wait_for_size "$window" "$screen" 10 || fail "after F11 the window is $(size_of "$window"), not the screen's $screen"
xdotool key --window "$window" F11
wait_for_size "$window" "$windowed" 10 || fail "after a second F11 the window is $(size_of "$window"), not $windowed again"
"$close_window" "$window" || fail "could not ask the window to close"
expect_clean_end "its close button"

start
kill -TERM "$pid"
expect_clean_end SIGTERM
echo "window opened at $windowed, went fullscreen at $screen and back, and closed cleanly both ways"
