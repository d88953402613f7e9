#!/usr/bin/env python3
"""Breaks the game one rule at a time and checks that the tests notice.

Each mutant of the list (mutants.txt beside this script) replaces one exact snippet of one file.
The script copies the working tree into a scratch clone outside the repository, builds it once,
runs the whole suite to be sure it starts green, and then for each mutant: applies it, rebuilds
incrementally, runs the suite (stopping at the first failure) and puts the file back. A mutant is
killed when the build or a test fails, and survives when everything stays green. A survivor marked
`harmless:` in the list is reported as such; any other survivor makes the exit status 1. A mutant's
`leave-out:` is a ctest regular expression of tests not run for it (such as the test that a
generated scene still matches its generator, for a mutant of the scene alone).

    python3 tools/mutation/mutate.py --scratch DIR [--list FILE] [-j N] [NAME_PART ...]

NAME_PART limits the run to the mutants whose name contains one of them.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


@dataclass
class Mutant:
    name: str
    line: int
    fields: dict = field(default_factory=dict)

    @property
    def file(self):
        return self.fields.get("file", "")

    @property
    def find(self):
        return unescape(self.fields.get("find", ""))

    @property
    def replace(self):
        return unescape(self.fields.get("replace", ""))

    @property
    def harmless(self):
        return self.fields.get("harmless")


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(text[i + 1], "\\" + text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_list(path):
    """Blocks of `[name]` followed by `key: value` lines; `#` starts a comment line."""
    mutants, errors, names = [], [], set()
    current = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.rstrip("\n")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if line.startswith("[") and line.rstrip().endswith("]"):
            current = Mutant(line.strip()[1:-1], number)
            if current.name in names:
                errors.append(f"{path.name}:{number}: the name {current.name} is used twice")
            names.add(current.name)
            mutants.append(current)
            continue
        key, sep, value = line.partition(":")
        if current is None or not sep or key.strip() not in ("file", "find", "replace", "why", "harmless",
                                                              "leave-out"):
            errors.append(f"{path.name}:{number}: expected [name] or a key (file, find, replace, why, "
                          "harmless, leave-out) and its value")
            continue
        current.fields[key.strip()] = value[1:] if value.startswith(" ") else value
    for m in mutants:
        for key in ("file", "find", "why"):
            if key not in m.fields:
                errors.append(f"{path.name}:{m.line}: [{m.name}] has no {key}:")
        if "replace" not in m.fields:
            errors.append(f"{path.name}:{m.line}: [{m.name}] has no replace: (leave it empty to delete)")
    return mutants, errors


def run(cmd, cwd, log, timeout=None):
    with open(log, "w", encoding="utf-8") as out:
        try:
            return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            out.write(f"\ntimed out after {timeout} s\n")
            return 124


def sync_tree(source, clone):
    """Copies the files git knows of (tracked or not ignored) whose content differs, so that the
    clone's build directory stays valid and only what changed is rebuilt."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            cwd=source, check=True, capture_output=True).stdout.split(b"\0")
    copied = 0
    for entry in filter(None, listed):
        rel = entry.decode("utf-8")
        src, dst = source / rel, clone / rel
        if not src.is_file():
            continue
        if dst.is_file() and dst.stat().st_size == src.stat().st_size and dst.read_bytes() == src.read_bytes():
            continue
        dst.parent.mkdir(parents=True, exist_ok=True)
        # A fresh time of change: the clone's build may be newer than the source's own time.
        shutil.copyfile(src, dst)
        shutil.copymode(src, dst)
        copied += 1
    return copied


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scratch", type=Path,
                        default=Path(tempfile.gettempdir()) / "shawarma-mutants",
                        help="the scratch clone, outside the repository (kept between runs)")
    parser.add_argument("--list", type=Path, default=Path(__file__).with_name("mutants.txt"))
    parser.add_argument("-j", "--jobs", type=int, default=4)
    parser.add_argument("--test-timeout", type=int, default=600, help="seconds for one run of the suite")
    parser.add_argument("--check", action="store_true",
                        help="only check that every snippet is found exactly once; build nothing")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()

    # Stopped from outside, the mutant's file is still put back (the next run's copy would also mend it).
    def stop(signum, _frame):
        raise KeyboardInterrupt(f"signal {signum}")
    signal.signal(signal.SIGTERM, stop)

    mutants, errors = read_list(args.list)
    for m in mutants:
        target = REPO / m.file
        if not target.is_file():
            errors.append(f"[{m.name}] {m.file}: no such file")
            continue
        count = target.read_text(encoding="utf-8").count(m.find)
        if count != 1:
            errors.append(f"[{m.name}] {m.file}: the snippet is found {count} times, not once")
        elif m.find == m.replace:
            errors.append(f"[{m.name}] the replacement is the snippet itself")
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 2
    if args.names:
        mutants = [m for m in mutants if any(n in m.name for n in args.names)]
    if args.check:
        print(f"{len(mutants)} mutants, every snippet found once")
        return 0

    scratch = args.scratch.resolve()
    if scratch == REPO or REPO in scratch.parents:
        print("the scratch clone must lie outside the repository", file=sys.stderr)
        return 2
    clone = scratch / "src"
    logs = scratch / "logs"
    logs.mkdir(parents=True, exist_ok=True)
    if not (clone / ".git").exists():
        subprocess.run(["git", "clone", "--quiet", "--shared", str(REPO), str(clone)], check=True)
    sync_tree(REPO, clone)

    nice = ["nice", "-n", "10"]
    # The benchmarks run no test: leaving them out spares a link per mutant.
    configure = nice + ["cmake", "--preset", "default", "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache",
                        "-DCMAKE_C_COMPILER_LAUNCHER=ccache", "-DSN_BUILD_BENCH=OFF"]
    build = nice + ["cmake", "--build", "--preset", "default", "--", f"-j{args.jobs}", "-l16"]
    test = nice + ["ctest", "--preset", "default", "--stop-on-failure", "-j", str(args.jobs),
                   "--output-on-failure"]

    if run(configure, clone, logs / "configure.log"):
        print(f"configuring the clone failed: {logs / 'configure.log'}", file=sys.stderr)
        return 2
    print("building the clone and running the suite unchanged ...", flush=True)
    if run(build, clone, logs / "baseline-build.log") or run(test, clone, logs / "baseline-test.log",
                                                               args.test_timeout):
        print(f"the unchanged tree is not green: {logs}/baseline-*.log", file=sys.stderr)
        return 2

    results = {"killed": [], "not built": [], "harmless": [], "SURVIVED": []}
    for index, m in enumerate(mutants, 1):
        target = clone / m.file
        original = target.read_bytes()
        text = original.decode("utf-8")
        started = time.monotonic()
        try:
            target.write_text(text.replace(m.find, m.replace, 1), encoding="utf-8")
            if run(build, clone, logs / f"{m.name}.build.log"):
                outcome = "not built"
            elif run(test + (["-E", m.fields["leave-out"]] if "leave-out" in m.fields else []), clone,
                     logs / f"{m.name}.test.log", args.test_timeout):
                outcome = "killed"
            else:
                outcome = "harmless" if m.harmless else "SURVIVED"
        finally:
            target.write_bytes(original)
        results[outcome].append(m)
        print(f"[{index}/{len(mutants)}] {outcome:9} {m.name} ({time.monotonic() - started:.0f} s)", flush=True)

    # Build the unchanged tree again so the next run starts from it.
    run(build, clone, logs / "restore-build.log")
    print()
    for outcome, group in results.items():
        print(f"{outcome}: {len(group)}")
        if outcome in ("SURVIVED", "harmless", "not built"):
            for m in group:
                note = f" (harmless: {m.harmless})" if outcome == "harmless" else ""
                print(f"  {m.name}: {m.fields.get('why', '')}{note}")
    print(f"logs: {logs}")
    return 1 if results["SURVIVED"] else 0


if __name__ == "__main__":
    sys.exit(main())
