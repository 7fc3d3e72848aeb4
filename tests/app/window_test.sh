#!/usr/bin/env bash
# Opens the game's window on the virtual display, presses F11 (fullscreen) with a real key
# event, then asks the program to close as a desktop would, and checks that it closed cleanly.
set -uo pipefail
game="$1"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

"$game" --scene MainMenu >"$log" 2>&1 &
pid=$!

wait_for() {  # pattern seconds
  for _ in $(seq $(( $2 * 10 ))); do
    grep -q "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

fail() { echo "FAIL: $*"; cat "$log"; kill "$pid" 2>/dev/null; exit 1; }

wait_for "Window opened" 30 || fail "the window did not open"
window="$(xdotool search --sync --name '^Motorcade$' | head -1)"
[ -n "$window" ] || fail "no window named Motorcade"
xdotool key --window "$window" F11
wait_for "Window: fullscreen" 10 || fail "F11 did not reach the game"
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "the program ended with status $code"
grep -q "Window closed" "$log" || fail "the program did not close its window"
echo "window opened, took F11 and closed cleanly"
