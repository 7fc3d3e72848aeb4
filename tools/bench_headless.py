#!/usr/bin/env python3
"""Game seconds per wall-clock second of a headless level (how many times faster than real time
it runs), ads on and off, side by side.

usage: bench_headless.py [--runs N] [--seconds S] [--level L] PROGRAM [PROGRAM...]

Each PROGRAM (a motorcade binary; e.g. the current release build and an older copy) plays level
L for S seconds of game time with the objective confirmed, N times per setting; the median wall
time is reported, start-up and scene build included, as a player's headless run has them.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(program, level, seconds, ads_off, data_dir):
    args = [program, "--headless", "--data-dir", data_dir, "--scene", "GamePlay", "--level", str(level),
            "--press", "OkObjectiveButton@0.5", "--seconds", str(seconds)]
    if ads_off:
        args += ["--ads", "off"]
    start = time.perf_counter()
    done = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{program} failed ({done.returncode}): {done.stderr.strip()}")
    return wall


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=300.0, help="game time per run")
    parser.add_argument("--level", type=int, default=1)
    parser.add_argument("programs", nargs="+")
    opts = parser.parse_args()
    print(f"level {opts.level}, {opts.seconds:g} s of game time, median of {opts.runs} runs")
    print(f"{'program':<44} {'ads':<4} {'wall s':>8} {'game s per wall s':>18}")
    with tempfile.TemporaryDirectory(prefix="motorcade-bench-") as data_dir:
        for program in opts.programs:
            for ads_off in (False, True):
                # One short run first, so the file cache is warm for all.
                run_once(program, opts.level, 1.0, ads_off, data_dir)
                walls = [run_once(program, opts.level, opts.seconds, ads_off, data_dir) for _ in range(opts.runs)]
                wall = statistics.median(walls)
                name = os.path.relpath(program) if len(program) > 44 else program
                print(f"{name[-44:]:<44} {'off' if ads_off else 'on':<4} {wall:8.3f} {opts.seconds / wall:18.0f}")


if __name__ == "__main__":
    main()
