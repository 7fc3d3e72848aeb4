#!/usr/bin/env python3
"""The desktop window's start and its idle menu, side by side for several programs.

usage: bench_desktop.py [--runs N] [--idle S] [--floor EMPTY_WINDOW] PROGRAM [PROGRAM...]

Each PROGRAM (a motorcade binary) is started N times in a window (on the display of DISPLAY;
./dev bench desktop gives it a virtual one when there is none) with --timings: the time from
starting the process to the line that says the first frame was shown, median of N, and the
program's own account of its steps from the median run. Then one run stays on the main menu for
S seconds and the CPU time it used in the last S - 2 of them is told as a share of one core.
With --floor, the empty window (build/release/bench/window_floor: the same window and context,
one cleared frame, nothing of the game) takes its turns beside them: what the display and the
driver alone take, so that the game's own share of its first frame is the difference.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"Start-up: (.*); first frame shown ([0-9.]+) ms after start")
TICKS = os.sysconf("SC_CLK_TCK")


def start(program, data_dir):
    return subprocess.Popen([program, "--timings", "--data-dir", data_dir], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)


def first_frame(program, data_dir):
    began = time.perf_counter()
    game = start(program, data_dir)
    try:
        for line in game.stdout:
            found = LINE.search(line)
            if found:
                return (time.perf_counter() - began) * 1000.0, found.group(1)
        sys.exit(f"{program} ended ({game.wait()}) without a first frame")
    finally:
        game.terminate()
        game.wait()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def idle_share(program, data_dir, seconds):
    game = start(program, data_dir)
    try:
        deadline = time.time() + 60
        for line in game.stdout:
            if "Scene loaded: MainMenu" in line or time.time() > deadline:
                break
        time.sleep(2.0)  # the menu settles: its music is made, its first frames are drawn
        used, t = cpu_seconds(game.pid), time.perf_counter()
        time.sleep(max(seconds - 2.0, 1.0))
        return (cpu_seconds(game.pid) - used) / (time.perf_counter() - t)
    finally:
        game.terminate()
        game.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=8.0, help="seconds on the idle menu")
    parser.add_argument("--floor", help="the empty window program, measured beside the others")
    parser.add_argument("programs", nargs="+")
    opts = parser.parse_args()
    print(f"median of {opts.runs} starts; ms from starting the process")
    measured = opts.programs + ([opts.floor] if opts.floor else [])
    with tempfile.TemporaryDirectory(prefix="motorcade-bench-") as data_dir:
        for program in measured:
            first_frame(program, data_dir)  # the file cache warm for every program alike
        # The programs' starts take turns, so that a busy machine weighs on all of them alike.
        starts = {program: [] for program in measured}
        for _ in range(opts.runs):
            for program in measured:
                starts[program].append(first_frame(program, data_dir))
        for program in measured:
            runs = sorted(starts[program])
            ms, steps = runs[len(runs) // 2]
            spread = f"first frame {ms:.0f} ms (fastest {runs[0][0]:.0f}, slowest {runs[-1][0]:.0f})"
            if program == opts.floor:
                print(f"{program} (the empty window: display and driver alone): {spread}")
            else:
                share = idle_share(program, data_dir, opts.idle)
                print(f"{program}: {spread}; idle menu {share * 100:.0f}% of a core")
            print(f"  its steps in that run: {steps}")


if __name__ == "__main__":
    main()
