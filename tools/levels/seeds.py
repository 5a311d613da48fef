#!/usr/bin/env python3
"""Plays the campaign with several bot seeds and sums it up per chapter.

    python3 tools/levels/seeds.py [--seeds 8] [--jobs 4] [--bin build/default/src/app/railshot]

Each seed is one `railshot --headless --campaign --seed N` run (a fresh install each). The
summary per chapter: the share of its levels won at the first try, levels skipped, the
bot's tries lost, its mean lowest health on the levels it won (and that as a share of the health
the level started with; then the same share over every try, a lost try counting 0), and the
guns it used. Then seed 1's table.
"""
import argparse
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LINE = re.compile(r'^campaign: level=(\d+) \S+ "(.*)" (\w+) tries=(\d+) t=([\d.]+) lowest=(\d+) of=(\d+) '
                  r'gold=(-?\d+) diamonds=(-?\d+) gun=(.*)$')


def play(binary, seed):
    p = subprocess.run([binary, "--headless", "--campaign", "--seed", str(seed), "--seconds", "20000"],
                       cwd=ROOT, capture_output=True, text=True)
    levels = [m.groups() for m in map(LINE.match, p.stdout.splitlines()) if m]
    table = [line for line in p.stdout.splitlines() if line.startswith("campaign: ") and not LINE.match(line)]
    return seed, p.returncode, levels, table, p.stderr.strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seeds", type=int, default=8)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--bin", default="build/default/src/app/railshot")
    a = ap.parse_args()
    with ThreadPoolExecutor(a.jobs) as pool:
        runs = list(pool.map(lambda s: play(os.path.join(ROOT, a.bin), s), range(1, a.seeds + 1)))
    chapters = {}
    hard = {}  # build index: [name, tries lost, seeds that skipped it]
    for seed, rc, levels, _, err in runs:
        if rc != 0:
            print(f"seed {seed}: {err.splitlines()[-2] if len(err.splitlines()) > 1 else err}")
        for index, _name, result, tries, _t, lowest, full, _g, _d, gun in levels:
            c = (int(index) - 2) // 5 + 1
            ch = chapters.setdefault(c, {"levels": 0, "first": 0, "skipped": 0, "lost": 0,
                                             "lowest": [], "share": [], "guns": set()})
            ch["levels"] += 1
            ch["first"] += result == "win" and tries == "1"
            ch["skipped"] += result != "win"
            ch["lost"] += int(tries) - (result == "win")
            if int(tries) > 1 or result != "win":
                h = hard.setdefault(int(index), [_name, 0, 0])
                h[1] += int(tries) - (result == "win")
                h[2] += result != "win"
            if result == "win":
                ch["lowest"].append(int(lowest))
                ch["share"].append(int(lowest) / max(1, int(full)))
            # Over every try: a lost try ended at 0.
            ch.setdefault("tries", []).extend([0.0] * (int(tries) - (result == "win")))
            if result == "win":
                ch["tries"].append(int(lowest) / max(1, int(full)))
            ch["guns"].add(gun.split(" ")[0])
    print(f"{'chapter':>7} {'first-try wins':>15} {'lost tries':>10} {'skipped':>8} {'mean lowest':>12} "
          f"{'of full':>8} {'every try':>10}  guns")
    for c in sorted(chapters):
        ch = chapters[c]
        low = sum(ch["lowest"]) / len(ch["lowest"]) if ch["lowest"] else 0
        share = 100 * sum(ch["share"]) / len(ch["share"]) if ch["share"] else 0
        every = 100 * sum(ch["tries"]) / len(ch["tries"]) if ch.get("tries") else 0
        print(f"{c:>7} {ch['first']:>6}/{ch['levels']:<3} {100 * ch['first'] / ch['levels']:4.0f}% "
              f"{ch['lost']:>10} {ch['skipped']:>8} {low:>12.0f} {share:>7.0f}% {every:>9.0f}%  "
              f"{', '.join(sorted(ch['guns']))}")
    if hard:
        print("levels that cost tries: " + ", ".join(
            f"{i} {h[0]} ({h[1]} lost" + (f", {h[2]} skipped" if h[2] else "") + ")" for i, h in sorted(hard.items())))
    print()
    for line in runs[0][3]:
        print(line)
    return 0 if all(rc == 0 for _, rc, *_ in runs) else 1


if __name__ == "__main__":
    sys.exit(main())
