#!/usr/bin/env python3
"""Frame rate and cold start of the game in a real window, each beside its reference in the same run.

Every buffer swap of the game and of a window that only clears (bench/clear_window.cpp) is stamped
by bench/swap_counter.c, preloaded into both. Reported:

- frames a second of the shift ("env final scene", or the scene given by --scene, such as
  "MainMenu") against the clear-only window at each size, counted over the seconds after the first
  one, and the ratio of their frame times;
- cold start: from launching the process to its first swap, the game (its first frame of the scene,
  which takes input from that frame on: the menu's first interactive frame) against the clear-once
  window, as medians of several starts, and their ratio.

Without a display it runs itself under xvfb-run. Exits 1 when the game fails to load its scene
(its log does not say it loaded) or draws nothing, so a broken build never reads as a fast one.

    python3 bench/window_timing.py [--build build/default] [--sizes 1280x720,1920x1080]
                                   [--seconds 6] [--starts 7] [--only fps|start] [--assets DIR]
                                   [--scene NAME]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
LABELS = {"env final scene": "shift", "MainMenu": "menu"}


def run_stamped(command, log, timeout):
    """Runs a windowed program with the swap counter preloaded; returns (launch ns, swap stamps, exit code)."""
    env = dict(os.environ, LD_PRELOAD=str(args.build / "bench" / "swap_counter.so"), SN_SWAP_LOG=str(log))
    if log.exists():
        log.unlink()
    launched = time.monotonic_ns()
    done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
    stamps = [int(line) for line in log.read_text().split()] if log.exists() else []
    return launched, stamps, done.returncode


def game(data_dir, size, *extra):
    assets = ["--assets", str(args.assets)] if args.assets else []
    return [str(args.build / "app" / "shawarma"), "--scene", args.scene, "--data-dir", str(data_dir), "--offline",
            "--size", size, "--log", str(game_log(data_dir)), *assets, *extra]


def clear(size, seconds):
    w, h = size.split("x")
    return [str(args.build / "bench" / "clear_window"), w, h, str(seconds)]


def steady_fps(stamps):
    """Swaps a second after the first second, so loading and warm-up are left out."""
    if len(stamps) < 3:
        return 0.0
    start = stamps[0] + 1_000_000_000
    later = [s for s in stamps if s >= start]
    if len(later) < 2:
        return 0.0
    return (len(later) - 1) / ((later[-1] - later[0]) / 1e9)


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def game_log(data_dir):
    return data_dir.parent / "game-log.txt"


def check_loaded(data_dir):
    """Each run's own log says whether its scene loaded; read, it is removed for the next run."""
    log = game_log(data_dir)
    text = log.read_text() if log.exists() else ""
    log.unlink(missing_ok=True)
    if f"Scene {args.scene} loaded" not in text:
        fail(f"the game did not load the scene '{args.scene}'")


def measure_fps(work, data_dir):
    for size in args.sizes:
        _, ref, _ = run_stamped(clear(size, args.seconds), work / "clear.log", args.seconds + 30)
        _, shift, code = run_stamped(game(data_dir, size, "--seconds", str(args.seconds)), work / "game.log",
                                     args.seconds + 60)
        if code != 0 or not shift:
            fail(f"the game exited with {code} after {len(shift)} frames at {size}")
        check_loaded(data_dir)
        ref_fps, shift_fps = steady_fps(ref), steady_fps(shift)
        ratio = ref_fps / shift_fps if shift_fps else float("inf")
        print(f"{size}: {args.label} {shift_fps:.1f} fps, clear-only {ref_fps:.1f} fps, "
              f"{args.label} frame = {ratio:.2f} x clear frame")


def measure_start(work, data_dir):
    size = args.sizes[0]
    runs = {"game": [], "clear": []}
    # The first start of each fills the file cache and makes the data folder; it is not counted.
    for i in range(args.starts + 1):
        launched, stamps, code = run_stamped(clear(size, 0), work / "clear.log", 30)
        if stamps and i:
            runs["clear"].append((stamps[0] - launched) / 1e6)
        launched, stamps, code = run_stamped(game(data_dir, size, "--frames", "1"), work / "game.log", 60)
        if code != 0 or not stamps:
            fail(f"the game exited with {code} before its first frame")
        check_loaded(data_dir)
        if i:
            runs["game"].append((stamps[0] - launched) / 1e6)
    g, c = statistics.median(runs["game"]), statistics.median(runs["clear"])
    spread = lambda xs: f"{min(xs):.0f}..{max(xs):.0f}"
    print(f"cold start to the first frame at {size} (median of {args.starts}): {args.label} {g:.0f} ms "
          f"[{spread(runs['game'])}], clear-once window {c:.0f} ms [{spread(runs['clear'])}], "
          f"ratio {g / c:.2f}")


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "default")
    parser.add_argument("--sizes", default="1280x720,1920x1080")
    parser.add_argument("--seconds", type=float, default=6)
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--only", choices=["fps", "start"])
    parser.add_argument("--assets", type=Path, help="the game's assets folder (default: its own)")
    parser.add_argument("--scene", default="env final scene", help="the scene to start in")
    args = parser.parse_args()
    args.build = args.build.resolve()
    args.sizes = args.sizes.split(",")
    args.label = LABELS.get(args.scene, args.scene)
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            fail("no display and no xvfb-run")
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", sys.executable, *sys.argv])
    for tool in ("app/shawarma", "bench/clear_window", "bench/swap_counter.so"):
        if not (args.build / tool).exists():
            fail(f"{args.build / tool} is not built")
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        data_dir = work / "data"
        if args.only != "start":
            measure_fps(work, data_dir)
        if args.only != "fps":
            measure_start(work, data_dir)


if __name__ == "__main__":
    main()
