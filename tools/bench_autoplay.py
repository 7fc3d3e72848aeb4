#!/usr/bin/env python3
"""The autoplay bot's ten levels headless: wall time of the whole run, and each level's game
seconds per wall second, on one core.

usage: bench_autoplay.py [--runs N] PROGRAM

The whole run is `--autoplay all` from level 1 (on through the Next buttons); each level is also
played on its own (`--autoplay --level N`), so that a level the bot cannot yet win does not hide
the ones after it. Start-up and scene builds are included, as a player's headless run has them.
The median of N runs is reported. The budget: all ten levels in under 10 s of wall time.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

LEVEL_LINE = re.compile(r"Autoplay: level (\d+) (\w+) after ([\d.]+) s, reward (\d+), cash (\d+)")
RUN_LINE = re.compile(r"Headless run ended after (\d+) s of game time")
BUDGET_SECONDS = 10.0


def pin_to_one_core():
    """Runs in the child before the program starts, so the figure is a one-core one."""
    os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})


def run(program, extra, data_dir):
    args = [program, "--headless", "--ads", "off", "--data-dir", data_dir] + extra
    pin = pin_to_one_core if hasattr(os, "sched_setaffinity") else None
    start = time.perf_counter()
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=pin)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{program} failed ({done.returncode}): {done.stderr.strip()}")
    game = RUN_LINE.search(done.stdout)
    return wall, int(game.group(1)) if game else 0, LEVEL_LINE.findall(done.stdout)


def median_run(program, extra, runs):
    results = []
    for _ in range(runs):
        with tempfile.TemporaryDirectory(prefix="motorcade-autoplay-") as data_dir:
            results.append(run(program, extra, data_dir))
    results.sort(key=lambda r: r[0])
    return results[len(results) // 2]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("program")
    opts = parser.parse_args()

    wall, game, levels = median_run(opts.program, ["--autoplay", "all"], opts.runs)
    won = sum(1 for level in levels if level[1] == "complete")
    verdict = "within" if wall < BUDGET_SECONDS else "over"
    print(f"all levels in one run: {wall:.2f} s wall for {game} s of game time, {won} of 10 won "
          f"({verdict} the {BUDGET_SECONDS:g} s budget), median of {opts.runs}")
    print(f"{'level':>5} {'result':<9} {'game s':>7} {'wall s':>7} {'game s per wall s':>18}")
    for n in range(1, 11):
        wall, game, levels = median_run(opts.program, ["--autoplay", "--level", str(n)], opts.runs)
        result = levels[0][1] if levels else "none"
        print(f"{n:>5} {result:<9} {game:>7} {wall:>7.2f} {game / wall if wall > 0 else 0:>18.0f}")


if __name__ == "__main__":
    main()
