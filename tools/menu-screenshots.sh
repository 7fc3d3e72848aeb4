#!/usr/bin/env bash
# Draws the menus' gallery for the README: every screen and dialog of the main menu, at a desktop
# window's size and at a phone's held sideways, each from a first run, by presses on the real UI.
#   tools/menu-screenshots.sh [BUILD_DIR] [OUT_DIR]     (defaults: build/release, docs/menus)
#   TEXT_SIZE=125|150 draws them at that text size, set first through the settings' Display page,
#   and adds the level's objective and pause dialogs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
GAME="${1:-build/release}/motorcade"
OUT="${2:-docs/menus}"
mkdir -p "$OUT"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

# name, seconds, presses (NAME@SECONDS, space-separated)
SHOTS=(
  "main-menu|1|"
  "settings|1|SettingsButton@0.3"
  "exit-dialog|1|ExitButton@0.3"
  "level-selection-first-page|1.2|PlayButton@0.3"
  "level-selection-last-page|2.6|PlayButton@0.3 LevelNextButton@0.5 LevelNextButton@1.1 LevelNextButton@1.7"
  "lock-dialog|1.2|PlayButton@0.3 Level2Button@0.6"
  "car-selection-owned|1.6|PlayButton@0.3 ChooseCarButton@0.6"
  "car-selection-locked|1.8|PlayButton@0.3 ChooseCarButton@0.6 Car2Button@0.9"
  "buy-dialog|1.8|PlayButton@0.3 ChooseCarButton@0.6 Car1Button@0.9 CarBuyButton@1.2"
  "not-enough-cash-dialog|1.8|PlayButton@0.3 ChooseCarButton@0.6 Car3Button@0.9 CarBuyButton@1.2"
)

# The text size is set through the settings page before each shot, which then starts later.
PREFIX=()
SHIFT=0
SUFFIX=""
if [ -n "${TEXT_SIZE:-}" ]; then
  taps=$(( (TEXT_SIZE - 100) / 25 ))
  PREFIX=(--press SettingsButton@0.05 --press DisplayTab@0.1)
  for i in $(seq 1 "$taps"); do PREFIX+=(--press "TextSizeButton@0.1$i"); done
  PREFIX+=(--press SettingsOkButton@0.2)
  SHIFT=0.3
  SUFFIX="-text$TEXT_SIZE"
  SHOTS+=("objective|3.5|PlayButton@0.2 ChooseCarButton@0.5 CarPlayButton@0.9"
          "pause|5|PlayButton@0.2 ChooseCarButton@0.5 CarPlayButton@0.9 OkObjectiveButton@3.7 PauseButton@4.5")
fi

for size in 1280x720 780x360; do
  for shot in "${SHOTS[@]}"; do
    IFS='|' read -r name seconds presses <<<"$shot"
    rm -rf "${DATA:?}"/*
    args=("${PREFIX[@]}")
    seconds=$(awk "BEGIN { print $seconds + $SHIFT }")
    for p in $presses; do
      at=$(awk "BEGIN { print ${p#*@} + $SHIFT }")
      args+=(--press "${p%@*}@$at")
    done
    "$GAME" --scene MainMenu --data-dir "$DATA" --ads off --size "$size" "${args[@]}" \
      --screenshot "$OUT/$name$SUFFIX-$size.png" --seconds "$seconds" >/dev/null
    echo "$OUT/$name$SUFFIX-$size.png"
  done
done
