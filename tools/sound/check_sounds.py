#!/usr/bin/env python3
"""Checks the built sounds: every file decodes, nothing clips, the loops have
their exact length and a seam without a step, and the set stays small.

    python3 tools/sound/check_sounds.py [--dir DIR]
"""

import argparse
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import dsp  # noqa: E402

NAMES = ["background.ogg", "GamePlayBg.ogg", "buttonClick.ogg", "SliderClick.ogg", "CarBlast.ogg",
         "Fireworks.ogg", "levelcomplete.ogg", "Good.ogg", "Nice.ogg", "welldone.ogg",
         "LevelFailed.ogg", "carstart.ogg", "carafterstart.ogg", "carRunning.ogg", "carhorn.ogg",
         "boxhit.ogg", "CollisionWithObject.ogg", "MudSand.ogg", "StarRating.ogg"]

# endless loops: name -> exact length in samples
LOOPS = {
    "background.ogg": 44100 * 60 // 140 * 4 * 8,    # 8 bars at 140 BPM
    "GamePlayBg.ogg": 44100 * 60 // 120 * 4 * 8,    # 8 bars at 120 BPM
    "carafterstart.ogg": int(22050 * 1.2),
    "carRunning.ogg": int(22050 * 0.8),
}

MAX_TOTAL_BYTES = 3 * 1024 * 1024
CLIP = 0.985            # -0.13 dBFS
SEAM_NEAR_ZERO = 0.03


def db(v):
    return 20 * math.log10(v) if v > 0 else -999.0


def info(path):
    out = subprocess.run(["soxi", path], capture_output=True, text=True, check=True).stdout
    rate = chans = None
    for line in out.splitlines():
        if line.startswith("Sample Rate"):
            rate = int(line.split(":")[1])
        elif line.startswith("Channels"):
            chans = int(line.split(":")[1])
    return rate, chans


def decode(path, rate, chans, tmpdir):
    raw = os.path.join(tmpdir, "decoded.f32")
    subprocess.run(["sox", "-V1", path, "-t", "raw", "-e", "floating-point", "-b", "32", raw], check=True)
    return dsp.read_f32(raw, chans)


def main():
    default_dir = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", default=default_dir)
    args = ap.parse_args()
    problems = []
    total = 0
    tmpdir = tempfile.mkdtemp(prefix="tarvello-check-")
    print("%-24s %5s %2s %7s %7s %7s  %s" % ("file", "rate", "ch", "secs", "peak dB", "rms dB", "loop seam"))
    for name in NAMES:
        path = os.path.join(args.dir, name)
        if not os.path.isfile(path):
            problems.append(name + ": missing")
            continue
        total += os.path.getsize(path)
        st = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
        if st.returncode != 0:
            problems.append(name + ": does not decode: " + st.stderr.strip())
            continue
        rate, chans = info(path)
        data = decode(path, rate, chans, tmpdir)
        n = len(data[0])
        pk = dsp.peak(*data)
        rm = dsp.rms(*data)
        seam = ""
        if pk >= CLIP:
            problems.append("%s: clips (peak %.3f)" % (name, pk))
        if name in LOOPS:
            if n != LOOPS[name]:
                problems.append("%s: %d samples, the loop needs %d" % (name, n, LOOPS[name]))
            first = max(abs(c[0]) for c in data)
            last = max(abs(c[-1]) for c in data)
            step = max(abs(c[0] - c[-1]) for c in data)
            typical = max(max(abs(c[i + 1] - c[i]) for i in range(n - 1)) for c in data)
            seam = "first %.4f last %.4f step %.4f (largest step inside %.4f)" % (first, last, step, typical)
            if first > SEAM_NEAR_ZERO or last > SEAM_NEAR_ZERO:
                problems.append("%s: loop does not start/end near zero" % name)
            if step > 0.5 * typical:
                problems.append("%s: step at the loop seam" % name)
        print("%-24s %5d %2d %7.3f %7.2f %7.2f  %s" % (name, rate, chans, n / rate, db(pk), db(rm), seam))
    for f in os.listdir(tmpdir):
        os.remove(os.path.join(tmpdir, f))
    os.rmdir(tmpdir)
    print("total size: %.1f KiB" % (total / 1024.0))
    if total > MAX_TOTAL_BYTES:
        problems.append("sounds total %d bytes, more than %d" % (total, MAX_TOTAL_BYTES))
    if problems:
        print("PROBLEMS:\n  " + "\n  ".join(problems))
        return 1
    print("all %d sounds OK" % len(NAMES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
