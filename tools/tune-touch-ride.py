#!/usr/bin/env python3
"""Finds the timed steering of a touch-only ride of level 1: throttle held,
and each second one steering move (none, left, right, or half a second of
either) chosen greedily by the path progress a few seconds later (stepping back
when every move of a second would cut across the infield), riding the
game headless from its first start each time. Writes the race part of the
script tests/menu/touch_<scheme>.script use between their '# ride' markers.

The game is deterministic headless, so the moves found ride the same way in
the test; when the bike's handling changes, run this again:

    tools/tune-touch-ride.py buttons|tilt|joystick [--jobs 3]
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "motocross")
PEDALS = "Canvas/pedalCorner/GazFren/Up"
# As the test runs it (tests/menu/CMakeLists.txt).
ENV = dict(os.environ, ALSOFT_DRIVERS="null", LANG="en_US.UTF-8", LANGUAGE="", LC_ALL="", LC_MESSAGES="")

# A move per scheme: the lines of one second of riding.
def move_lines(scheme, move):
    hold = {"l": 1.0, "r": 1.0, "lh": 0.5, "rh": 0.5}.get(move, 0.0)
    side = move[:1]
    if move == "n":
        return ["wait-seconds 1"]
    if scheme == "buttons":
        arrow = "Canvas/SolSag/sol_ok" if side == "l" else "Canvas/SolSag/sag_ok"
        lines = [f"touchdown {arrow} 1", f"wait-seconds {hold}", "touchup 1"]
    elif scheme == "tilt":
        x = -0.18 if side == "l" else 0.18  # full steering is reached at 0.18 g
        lines = [f"tilt {x}", f"wait-seconds {hold}", "tilt 0"]
    else:
        x = -0.7 if side == "l" else 0.7
        lines = [f"touchmove 0 {x} 0.7", f"wait-seconds {hold}", "touchmove 0 0 1"]
    if hold < 1.0:
        lines.append(f"wait-seconds {1.0 - hold}")
    return lines


def ride_start(scheme):
    if scheme == "joystick":
        return ["touchdown Canvas/Joys 0", "touchmove 0 0 1"]
    return [f"touchdown {PEDALS} 0"]


def prefix(scheme):
    button = {"buttons": "buttonBtn", "tilt": "tiltBtn", "joystick": "joystickBtn"}[scheme]
    return [
        "wait-scene menu1 30", "wait 5",
        "tap Canvas/optionsButton", "wait 40",
        f"tap Canvas/settingsPanel/card/controlSet/{button}",
        "tap Canvas/settingsPanel/card/back", "wait 120",
        "tap Canvas/singleRaceButton", "wait 60",
        "tap Canvas/careerPanel/card/levelPage1/level1", "wait 5",
        "tap Canvas/careerPanel/card/levelInfo/startRace",
        "wait-scene lvl1 30",
        "wait-seconds 4.5",  # the countdown, throttle held from the last second on
    ]


def race_lines(scheme, moves):
    lines = ride_start(scheme)
    for m in moves:
        lines += move_lines(scheme, m)
    return lines


# The tracker counts nodes in bursts of up to about 20 a second at full speed;
# more than this in a second is a cut across a hairpin's infield, not riding.
MAX_NODES_PER_SECOND = 30
MAX_NODES_PER_3_SECONDS = 19  # a second on average over three: the fastest stretch rides 16
LAP_NODES = 413  # level 1's path nodes


def evaluate(scheme, moves, extra):
    """Path node reached after the moves and `extra` seconds more, crashes,
    finished, and whether the last move or the seconds after it cut the course."""
    race = race_lines(scheme, moves[:-1])
    lines = prefix(scheme) + race + ["dump"] + move_lines(scheme, moves[-1]) + ["dump"]
    lines += ["wait-seconds 1", "dump"] * int(extra) + ["quit"]
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "ride.script")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        out = subprocess.run([GAME, "--headless", "--data-dir", os.path.join(d, "data"), "--script", path],
                             capture_output=True, text=True, env=ENV).stdout
    samples, heads, finished = [], 0, False
    for line in out.splitlines():
        if not line.startswith("{"):
            continue
        j = json.loads(line)
        p = j["path"]
        if p == "Canvas":  # once in each dump, before what it holds
            samples.append(samples[-1] if samples else 0)
            heads = 0
        if p == "Canvas/derece" and samples:
            m = re.match(r"Player (\d+)", j.get("text", ""))
            if m:
                samples[-1] = int(m.group(1))
        elif re.fullmatch(r"Canvas/FailPanel/head\d", p):
            heads += 1
        elif p == "Canvas/finishPanel":
            finished = True
    # Past the last node the count starts again from 0 before the finish line.
    for i in range(1, len(samples)):
        if samples[i - 1] - samples[i] > LAP_NODES // 2:
            samples[i:] = [v + LAP_NODES for v in samples[i:]]
    cut = any(b - a > MAX_NODES_PER_SECOND for a, b in zip(samples, samples[1:])) or any(
        b - a > 3 * MAX_NODES_PER_3_SECONDS for a, b in zip(samples, samples[3:]))
    return (samples[-1] if samples else 0), 3 - heads, finished, cut


def score(result):
    progress, crashes, finished, cut = result
    return (0 if cut else 1, 1 if finished else 0, progress - 60 * crashes)


def main():
    global GAME
    ap = argparse.ArgumentParser()
    ap.add_argument("scheme", choices=["buttons", "tilt", "joystick"])
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--game", default=GAME, help="the game binary (a copy, so a rebuild cannot stop the search)")
    ap.add_argument("--lookahead", type=float, default=4)
    ap.add_argument("--seconds", type=int, default=150)
    ap.add_argument("--from", dest="start", default="", help="moves already chosen, e.g. 'l l n'")
    args = ap.parse_args()
    GAME = args.game
    # Depth first: each second's moves best first; when every move of a
    # second cuts the course, the second before takes its next best.
    moves = args.start.split()
    ranked = [[] for _ in moves]
    options = ["n", "l", "r", "lh", "rh"]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        while len(moves) < args.seconds:
            results = list(pool.map(lambda m: evaluate(args.scheme, moves + [m], args.lookahead), options))
            order = sorted(range(len(options)), key=lambda i: score(results[i]), reverse=True)
            ranked.append([(options[i], results[i]) for i in order if not results[i][3]])
            while ranked and not ranked[-1]:
                ranked.pop()
                if moves:
                    moves.pop()
                    print("back to second", len(moves), file=sys.stderr, flush=True)
            if not ranked:
                sys.exit("no move rides on without cutting the course")
            move, result = ranked[-1].pop(0)
            moves.append(move)
            print(len(moves) - 1, move, result, file=sys.stderr, flush=True)
            if result[2]:
                break
    # Trim to the moves the finish needed.
    print("\n".join(race_lines(args.scheme, moves)))


if __name__ == "__main__":
    main()
