"""The two music loops: the menu tune and the level tune.

Each loop is a whole number of 4/4 bars rendered into a circular stereo
buffer, so note tails and the reverb run across the seam and the loop plays
on without a click.
"""

import math
import os
import subprocess

import dsp

MUSIC_SR = 44100
MENU_PEAK_DB = -6.0        # the music sits under the effects
LEVEL_PEAK_DB = -7.0


# ---------------------------------------------------------------- instruments

def pluck_lead(f, dur, sr, bright=1.0):
    n = int((dur + 0.06) * sr)
    sig = dsp.damped_partials(f, n, sr, [(1, 1.0, 0.40), (2, 0.30 * bright, 0.20),
                                         (3, 0.22 * bright, 0.12), (4, 0.07 * bright, 0.08),
                                         (5, 0.06 * bright, 0.05)])
    return dsp.envelope(sig, sr, attack=0.003, hold=dur, release=0.05)


def soft_lead(f, dur, sr):
    """Flute-like sustained tone with a slow vibrato for the level tune."""
    n = int((dur + 0.12) * sr)
    hold = dur
    out = [0.0] * n
    ph = 0.0
    sin = math.sin
    for i in range(n):
        t = i / sr
        vib = 1.0 + 0.004 * min(1.0, t / 0.3) * sin(TAU_ * 5.0 * t)
        ph += TAU_ * f * vib / sr
        out[i] = sin(ph) + 0.18 * sin(2 * ph) + 0.06 * sin(3 * ph)
    env = dsp.exp_env(n, sr, 1.6)
    out = dsp.mul(out, env)
    return dsp.envelope(out, sr, attack=0.04, hold=hold, release=0.12)


TAU_ = dsp.TAU


def marimba(f, sr, length=0.5):
    n = int(length * sr)
    sig = dsp.damped_partials(f, n, sr, [(1, 1.0, 0.22), (3.93, 0.30, 0.05), (9.7, 0.06, 0.015)])
    return dsp.fade_ends(sig, sr, 0.001, 0.03)


def bass(f, dur, sr):
    n = int((dur + 0.04) * sr)
    sig = dsp.damped_partials(f, n, sr, [(1, 1.0, 0.45), (2, 0.40, 0.22), (3, 0.14, 0.12),
                                         (4, 0.05, 0.08)])
    return dsp.envelope(sig, sr, attack=0.004, hold=dur, release=0.035)


_PAD_TABLE = None


def _pad_table(size=4096):
    global _PAD_TABLE
    if _PAD_TABLE is None:
        t = [0.0] * size
        for h in range(1, 11):
            a = 1.0 / h ** 1.6
            for i in range(size):
                t[i] += a * math.sin(TAU_ * h * i / size)
        m = max(abs(v) for v in t)
        _PAD_TABLE = [v / m for v in t]
    return _PAD_TABLE


def pad(f, dur, sr, detune_cents=0.0):
    table = _pad_table()
    size = len(table)
    n = int((dur + 0.35) * sr)
    out = [0.0] * n
    inc = f * 2 ** (detune_cents / 1200.0) * size / sr
    ph = 0.0
    for i in range(n):
        out[i] = table[int(ph) % size]
        ph += inc
    return dsp.envelope(out, sr, attack=0.18, hold=dur, release=0.35)


def kick(sr, rng, length=0.32):
    n = int(length * sr)
    sig = dsp.sweep_sine(n, sr, lambda t: 48 + 95 * math.exp(-t / 0.035),
                         lambda t: math.exp(-t / 0.13))
    click = dsp.mul(dsp.noise(n, rng), dsp.exp_env(n, sr, 0.002))
    click = dsp.onepole_lp(click, sr, 3000)
    out = dsp.mix(sig, dsp.scale(click, 0.25))
    return dsp.fade_ends(out, sr, 0.0005, 0.02)


def snare(sr, rng, length=0.22):
    n = int(length * sr)
    body = dsp.damped_partials(190, n, sr, [(1, 0.6, 0.05), (1.6, 0.25, 0.03)])
    nz = dsp.onepole_hp(dsp.noise(n, rng), sr, 900)
    nz = dsp.mul(nz, dsp.exp_env(n, sr, 0.055))
    return dsp.fade_ends(dsp.mix(body, dsp.scale(nz, 0.8)), sr, 0.0005, 0.02)


def hat(sr, rng, length=0.07, tau=0.018):
    n = int(length * sr)
    nz = dsp.onepole_hp(dsp.onepole_hp(dsp.noise(n, rng), sr, 6000), sr, 6000)
    nz = dsp.mul(nz, dsp.exp_env(n, sr, tau))
    return dsp.fade_ends(nz, sr, 0.0005, 0.01)


def shaker(sr, rng, length=0.09):
    n = int(length * sr)
    nz = dsp.onepole_hp(dsp.noise(n, rng), sr, 4000)
    env = [math.sin(math.pi * i / n) ** 3 for i in range(n)]
    return dsp.mul(nz, env)


# ---------------------------------------------------------------- arrangement

class Loop:
    def __init__(self, bpm, bars, sr=MUSIC_SR):
        self.sr = sr
        beat = 60.0 * sr / bpm
        if abs(beat - round(beat)) > 1e-9:
            raise ValueError("tempo must give a whole number of samples per beat")
        self.beat = int(round(beat))
        self.bars = bars
        self.n = self.beat * 4 * bars
        self.left = dsp.zeros(self.n)
        self.right = dsp.zeros(self.n)

    def at(self, bar, beat):
        """Sample position of a beat (may be fractional) in a bar."""
        return int(round((bar * 4 + beat) * self.beat))

    def seconds(self, beats):
        return beats * self.beat / self.sr

    def place(self, sig, start, gain=1.0, pan=0.0):
        a = (pan + 1.0) * math.pi / 4.0
        dsp.add_into(self.left, sig, start, gain * math.cos(a) * math.sqrt(2), wrap=True)
        dsp.add_into(self.right, sig, start, gain * math.sin(a) * math.sqrt(2), wrap=True)


def chord_notes(root, quality):
    third = 3 if quality == "m" else 4
    r = dsp.midi(root)
    return [r, r + third, r + 7]


def finish_loop(loop, tmpdir, name, reverb_args, peak_db):
    """Adds a circular reverb (through sox), moves the seam onto a zero
    crossing and sets the level. Returns [left, right]."""
    sr, n = loop.sr, loop.n
    raw_in = os.path.join(tmpdir, name + "_dry.f32")
    raw_out = os.path.join(tmpdir, name + "_wet.f32")
    # three copies: the middle one has the tail of the first one ringing into it,
    # exactly as when the loop repeats
    dry = dsp.normalize([loop.left * 3, loop.right * 3], -12.0)
    dsp.write_f32(raw_in, dry)
    fmt = ["-t", "raw", "-e", "floating-point", "-b", "32", "-r", str(sr), "-c", "2"]
    subprocess.run(["sox", "-R", "-D", "-V1"] + fmt + [raw_in] + fmt + [raw_out, "reverb"] + reverb_args,
                   check=True)
    wet = dsp.read_f32(raw_out, 2)
    left, right = wet[0][n:2 * n], wet[1][n:2 * n]
    left, right = dsp.circular(lambda s: dsp.onepole_hp(s, sr, 25), left), \
        dsp.circular(lambda s: dsp.onepole_hp(s, sr, 25), right)
    # seam onto the quietest zero crossing within 3 ms of the downbeat
    left, right = dsp.rotate_to_quiet_seam([left, right], int(0.003 * sr))
    return dsp.normalize([left, right], peak_db)


def menu_tune(tmpdir, seed=101):
    """Cheerful menu tune: C major, 140 BPM, 8 bars (13.7 s)."""
    rng = dsp.make_rng(seed)
    lp = Loop(140, 8)
    sr = lp.sr
    eighth = lp.seconds(0.5)
    chords = [("C3", ""), ("G2", ""), ("A2", "m"), ("F2", ""),
              ("C3", ""), ("G2", ""), ("F2", ""), ("G2", "")]
    melody = [
        [(0, 2, "E5"), (2, 1, "G5"), (3, 1, "A5"), (4, 2, "G5"), (6, 1, "E5"), (7, 1, "C5")],
        [(0, 2, "D5"), (2, 1, "G5"), (3, 1, "B5"), (4, 3, "D6"), (7, 1, "B5")],
        [(0, 2, "C6"), (2, 1, "B5"), (3, 1, "A5"), (4, 2, "E5"), (6, 2, "A5")],
        [(0, 3, "F5"), (3, 1, "G5"), (4, 2, "A5"), (6, 1, "G5"), (7, 1, "F5")],
        [(0, 2, "E5"), (2, 1, "G5"), (3, 1, "C6"), (4, 2, "E6"), (6, 1, "D6"), (7, 1, "C6")],
        [(0, 2, "B5"), (2, 1, "D6"), (3, 1, "B5"), (4, 2, "G5"), (6, 2, "D5")],
        [(0, 2, "A5"), (2, 1, "C6"), (3, 1, "A5"), (4, 2, "F5"), (6, 1, "A5"), (7, 1, "C6")],
        [(0, 3, "D6"), (3, 1, "C6"), (4, 1, "B5"), (5, 1, "A5"), (6, 1, "G5")],
    ]
    kick_s, snare_s = kick(sr, rng), snare(sr, rng)
    for bar, (root, q) in enumerate(chords):
        notes = chord_notes(root, q)
        r = notes[0]
        last = bar == len(chords) - 1
        # bouncing bass: root on the beat, octave on the off-beat, fifth on 2 and 4
        for e in range(8):
            if last and e == 7:
                continue                      # a breath before the loop comes round
            m = r + 12 if e % 2 else (r + 7 if e in (2, 6) else r)
            lp.place(bass(dsp.hz(m), eighth * 0.75, sr), lp.at(bar, e / 2), 0.55)
        # off-beat marimba chord stabs
        for b in range(4):
            for k, m in enumerate(notes):
                lp.place(marimba(dsp.hz(m + 24), sr, 0.35), lp.at(bar, b + 0.5) + 40 * k, 0.16, -0.45)
        for slot, length, note in melody[bar]:
            lp.place(pluck_lead(dsp.hz(note), eighth * length * 0.92, sr),
                     lp.at(bar, slot / 2), 0.34, 0.15)
            # a quiet echo an octave down, panned the other way
            lp.place(marimba(dsp.hz(dsp.midi(note) - 12), sr, 0.4),
                     lp.at(bar, slot / 2 + 0.75), 0.07, -0.6)
        for b in range(4):
            if b in (0, 2):
                lp.place(kick_s, lp.at(bar, b), 0.55)
            else:
                lp.place(snare_s, lp.at(bar, b), 0.26, -0.1)
            for h in (0, 0.5):
                lp.place(hat(sr, rng), lp.at(bar, b + h), 0.10 if h == 0 else 0.16, 0.35)
        if last:
            lp.place(snare_s, lp.at(bar, 3.5), 0.18, -0.1)
            lp.place(snare_s, lp.at(bar, 3.75), 0.14, -0.1)
    return finish_loop(lp, tmpdir, "background", ["35", "50", "60", "80", "8", "-4"], MENU_PEAK_DB)


def level_tune(tmpdir, seed=202):
    """Calmer, driving level tune: A minor, 120 BPM, 8 bars (16 s)."""
    rng = dsp.make_rng(seed)
    lp = Loop(120, 8)
    sr = lp.sr
    eighth = lp.seconds(0.5)
    chords = [("A2", "m"), ("F2", ""), ("C3", ""), ("G2", ""),
              ("A2", "m"), ("F2", ""), ("G2", ""), ("E2", "")]
    melody = [
        [(0, 2, "E5"), (2, 1, "C5"), (3, 1, "D5")],
        [(0, 2, "C5"), (2, 2, "A4")],
        [(0, 1, "G4"), (1, 1, "C5"), (2, 2, "E5")],
        [(0, 3, "D5")],
        [(0, 2, "E5"), (2, 1, "G5"), (3, 1, "E5")],
        [(0, 2, "F5"), (2, 1, "E5"), (3, 1, "C5")],
        [(0, 2, "D5"), (2, 1, "B4"), (3, 1, "D5")],
        [(0, 2, "E5"), (2, 1, "G#4")],
    ]
    kick_s, snare_s = kick(sr, rng), snare(sr, rng)
    for bar, (root, q) in enumerate(chords):
        notes = chord_notes(root, q)
        r = notes[0]
        last = bar == len(chords) - 1
        # steady eighth-note bass pulse
        for e in range(8):
            if last and e == 7:
                continue
            m = r + 12 if e in (3, 7) else r
            lp.place(bass(dsp.hz(m), eighth * 0.6, sr), lp.at(bar, e / 2), 0.55 if e % 2 == 0 else 0.4)
        # pad: the chord an octave up, slightly detuned left and right
        for k, m in enumerate(notes):
            f = dsp.hz(m + 12)
            dur = lp.seconds(4) - 0.05
            lp.place(pad(f, dur, sr, -6), lp.at(bar, 0), 0.05, -0.7)
            lp.place(pad(f, dur, sr, +6), lp.at(bar, 0), 0.05, 0.7)
        # rolling arpeggio in eighths
        seq = [notes[0] + 24, notes[2] + 24, notes[1] + 36, notes[2] + 24]
        for e in range(8):
            m = seq[e % 4]
            lp.place(marimba(dsp.hz(m), sr, 0.3), lp.at(bar, e / 2 + 0.02), 0.12, 0.5 if e % 2 else -0.2)
        for beat, length, note in melody[bar]:
            lp.place(soft_lead(dsp.hz(note), lp.seconds(length) * 0.95, sr), lp.at(bar, beat), 0.20, -0.1)
        for b in range(4):
            lp.place(kick_s, lp.at(bar, b), 0.42)
            if b in (1, 3):
                lp.place(snare_s, lp.at(bar, b), 0.13, 0.1)
            lp.place(hat(sr, rng, tau=0.03), lp.at(bar, b + 0.5), 0.14, 0.4)
            lp.place(shaker(sr, rng), lp.at(bar, b + 0.25), 0.05, -0.4)
            lp.place(shaker(sr, rng), lp.at(bar, b + 0.75), 0.05, -0.4)
    return finish_loop(lp, tmpdir, "GamePlayBg", ["40", "60", "70", "100", "10", "-3"], LEVEL_PEAK_DB)
