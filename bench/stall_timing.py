#!/usr/bin/env python3
"""Stalls the player meets: the longest frames of the game replaying play scripts in a window,
read from the game's own --frame-times file, with the driver's shader cache empty (a first start,
or the first after a driver update) and filled (every start after), both in the same run.

For each script (and each --scene, played for --seconds without a script): the first frame, the
longest frame after it and the frames after the first over 50 and over 33 ms with their numbers,
the median of --runs runs. A run with an empty cache points MESA_SHADER_CACHE_DIR at a new folder;
the filled cache is a folder of this run's, filled by one run before the runs that count.
Without a display it runs itself under xvfb-run. Exits 1 when the game fails or writes no times.

    python3 bench/stall_timing.py [--build build/default] [--runs 3] [--cache cold,warm]
                                  [--scripts tests/play/first_customer.play,...]
                                  [--scenes "Plovimar Cave Environment"] [--seconds 6]
                                  [--size 1280x720] [--build-before DIR [--assets-before DIR]]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]


def read_times(path):
    frames = []
    summary = None
    for line in path.read_text().splitlines():
        if line.startswith("# frames"):
            summary = line
        elif line and not line.startswith("#"):
            frames.append(float(line))
    if summary is None:
        raise RuntimeError(f"{path} has no summary: the run did not end")
    return frames


def run_once(build, target, cache_dir, work, assets):
    data = work / "data"
    shutil.rmtree(data, ignore_errors=True)
    times = work / "times.txt"
    if times.exists():
        times.unlink()
    command = [str(build / "app" / "shawarma"), "--assets", str(assets), "--data-dir", str(data), "--offline",
               "--size", args.size, "--frame-times", str(times), "--seed", "1"]
    if target.endswith(".play"):
        command += ["--scene", "env final scene", "--script", str(ROOT / target)]
    else:
        command += ["--scene", target, "--seconds", str(args.seconds)]
    env = dict(os.environ, MESA_SHADER_CACHE_DIR=str(cache_dir))
    env.pop("MESA_SHADER_CACHE_DISABLE", None)
    done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited {done.returncode}: {done.stderr.decode()[-400:]}")
    return read_times(times)


def describe(runs):
    first = statistics.median(r[0] for r in runs)
    longest = statistics.median(max(r[1:]) for r in runs)
    over50 = [[i + 1 for i, t in enumerate(r) if i > 0 and t > 50] for r in runs]
    over33 = statistics.median(sum(1 for t in r[1:] if t > 33) for r in runs)
    worst = max(runs, key=lambda r: max(r[1:]))
    top = sorted(((t, i + 1) for i, t in enumerate(worst) if i > 0), reverse=True)[:4]
    return (f"first {first:7.1f} ms  longest after it {longest:6.1f} ms  over 33 ms {over33:4.0f}  "
            f"over 50 ms (frame numbers, each run) {over50}  longest frames of the worst run "
            + ", ".join(f"#{i} {t:.0f}" for t, i in top))


def main():
    builds = [("build", args.build, ROOT / "assets")]
    if args.build_before:
        builds.append(("before", args.build_before, args.assets_before or ROOT / "assets"))
    targets = [s for s in args.scripts.split(",") if s] + [s for s in args.scenes.split(",") if s]
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        for label, build, assets in builds:
            if args.only and label != args.only:
                continue
            warm = work / f"warm-cache-{label}"
            for target in targets:
                for cache in args.cache.split(","):
                    runs = []
                    if cache == "warm" and not warm.exists():
                        run_once(build, target, warm, work, assets)
                    for n in range(args.runs):
                        cache_dir = warm if cache == "warm" else work / f"cold-{label}-{n}"
                        shutil.rmtree(cache_dir, ignore_errors=True) if cache == "cold" else None
                        runs.append(run_once(build, target, cache_dir, work, assets))
                        if cache == "cold":
                            shutil.rmtree(cache_dir, ignore_errors=True)
                    print(f"{label:6} {Path(target).name:28} {cache:4} cache: {describe(runs)}", flush=True)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "default")
    parser.add_argument("--build-before", type=Path, help="another build to measure alternately, as the reference")
    parser.add_argument("--assets-before", type=Path, help="the assets of that build (its checkout's)")
    parser.add_argument("--only", choices=["build", "before"], help="measure one of the two builds")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cache", default="cold,warm")
    parser.add_argument("--scripts", default="tests/play/first_customer.play,tests/play/first_play.play")
    parser.add_argument("--scenes", default="Plovimar Cave Environment")
    parser.add_argument("--seconds", type=float, default=6)
    parser.add_argument("--size", default="1280x720")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        sys.exit(subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", sys.executable, *sys.argv]))
    try:
        main()
    except (RuntimeError, subprocess.TimeoutExpired) as e:
        print("FAILED: " + str(e))
        sys.exit(1)
