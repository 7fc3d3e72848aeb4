#!/usr/bin/env bash
# Draws the README's gallery of the ten levels as the autoplay bot plays them: for each level a
# headless run first tells how long the bot takes, then a picture is drawn four fifths of the way.
#   tools/autoplay-gallery.sh [BUILD_DIR] [OUT_DIR]     (defaults: build/release, docs/levels)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
GAME="${1:-build/release}/motorcade"
OUT="${2:-docs/levels}"
mkdir -p "$OUT"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

for n in 1 2 3 4 5 6 7 8 9 10; do
  rm -rf "$DATA"/*
  line="$("$GAME" --headless --ads off --data-dir "$DATA" --autoplay --level "$n" | grep -E "Autoplay: level $n " || true)"
  took="$(sed -E 's/.* after ([0-9.]+) s.*/\1/' <<<"$line")"
  [ -n "$took" ] || took=60
  # The objective is confirmed a little after the start; four fifths of the way from there, where
  # the level shows what it is about: the motorcade's drive, the meal.
  at="$(python3 -c "print(round(1.0 + float('$took') * 0.8, 1))")"
  rm -rf "$DATA"/*
  "$GAME" --ads off --data-dir "$DATA" --autoplay --level "$n" --seconds "$at" \
    --screenshot "$OUT/level$(printf %02d "$n").png" >/dev/null
  echo "level $n: ${line#*Autoplay: } -> picture at $at s"
done
