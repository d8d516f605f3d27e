"""Small sound-synthesis toolkit for Tarvello's sounds (Python standard library only).

Signals are plain lists of floats in -1..1. Loops are built in circular
buffers: whatever rings past the loop's end is folded back onto its start,
so the last sample runs straight into the first one.
"""

import array
import math
import random
import sys

TAU = 2.0 * math.pi

NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5,
              "F#": 6, "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def midi(name):
    """'A4' -> 69, 'C#5' -> 73."""
    return 12 * (int(name[-1]) + 1) + NOTE_INDEX[name[:-1]]


def hz(note):
    """Frequency of a note name or a MIDI number (equal temperament, A4 = 440 Hz)."""
    m = midi(note) if isinstance(note, str) else note
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def zeros(n):
    return [0.0] * n


def add_into(buf, sig, start, gain=1.0, wrap=False):
    """Mixes sig into buf at sample start; with wrap the overhang folds round."""
    n = len(buf)
    if wrap:
        start %= n
        for i, v in enumerate(sig):
            j = start + i
            if j >= n:
                j %= n
            buf[j] += v * gain
    else:
        lo = max(0, -start)
        hi = min(len(sig), n - start)
        for i in range(lo, hi):
            buf[start + i] += sig[i] * gain


def damped_partials(freq, n, sr, partials):
    """Sum of exponentially decaying sines; partials = [(ratio, amp, tau_seconds)].
    Uses the two-pole resonator recurrence, so it costs two multiplies a sample."""
    out = [0.0] * n
    nyq = 0.45 * sr
    for ratio, amp, tau in partials:
        f = freq * ratio
        if f <= 0 or f >= nyq or amp == 0:
            continue
        w = TAU * f / sr
        r = math.exp(-1.0 / (tau * sr)) if tau else 1.0
        c = 2.0 * r * math.cos(w)
        r2 = r * r
        # y[0] = 0, so every partial starts on a zero crossing
        y_prev, y = 0.0, amp * r * math.sin(w)
        for i in range(1, n):
            out[i] += y
            y_prev, y = y, c * y - r2 * y_prev
    return out


def envelope(sig, sr, attack=0.002, hold=None, release=0.02):
    """Linear attack, and a linear release that starts after `hold` seconds
    (or at the end of the signal) and reaches zero."""
    n = len(sig)
    a = max(1, int(attack * sr))
    for i in range(min(a, n)):
        sig[i] *= i / a
    r = max(1, int(release * sr))
    if hold is None:
        start = max(0, n - r)
    else:
        start = min(n, int(hold * sr))
    for i in range(start, n):
        k = i - start
        sig[i] *= max(0.0, 1.0 - k / r)
    return sig


def fade_ends(sig, sr, fade_in=0.002, fade_out=0.01):
    n = len(sig)
    a = max(1, int(fade_in * sr))
    for i in range(min(a, n)):
        sig[i] *= i / a
    b = max(1, int(fade_out * sr))
    for k in range(min(b, n)):
        sig[n - 1 - k] *= k / b
    return sig


def sweep_sine(n, sr, freq_at, amp_at=None, phase=0.0):
    """Sine whose frequency (and optionally amplitude) follows functions of time."""
    out = [0.0] * n
    ph = phase
    sin = math.sin
    for i in range(n):
        t = i / sr
        a = amp_at(t) if amp_at else 1.0
        out[i] = a * sin(ph)
        ph += TAU * freq_at(t) / sr
    return out


def noise(n, rng):
    u = rng.uniform
    return [u(-1.0, 1.0) for _ in range(n)]


def exp_env(n, sr, tau, delay=0.0):
    out = [0.0] * n
    d = int(delay * sr)
    k = math.exp(-1.0 / (tau * sr))
    v = 1.0
    for i in range(d, n):
        out[i] = v
        v *= k
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(sig, g):
    return [x * g for x in sig]


def mix(*sigs):
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def onepole_lp(sig, sr, cutoff, state=0.0):
    a = 1.0 - math.exp(-TAU * cutoff / sr)
    out = [0.0] * len(sig)
    y = state
    for i, x in enumerate(sig):
        y += a * (x - y)
        out[i] = y
    return out


def onepole_hp(sig, sr, cutoff):
    lp = onepole_lp(sig, sr, cutoff)
    return [x - y for x, y in zip(sig, lp)]


def biquad(sig, sr, kind, cutoff, q=0.707, step=32):
    """RBJ biquad. cutoff may be a number or a function of time (seconds);
    a moving cutoff is re-evaluated every `step` samples."""
    out = [0.0] * len(sig)
    x1 = x2 = y1 = y2 = 0.0
    moving = callable(cutoff)
    b0 = b1 = b2 = a1 = a2 = 0.0
    for i, x in enumerate(sig):
        if i % step == 0 or (i == 0):
            if moving or i == 0:
                fc = cutoff(i / sr) if moving else cutoff
                fc = min(max(fc, 10.0), 0.45 * sr)
                w = TAU * fc / sr
                cw, sw = math.cos(w), math.sin(w)
                alpha = sw / (2.0 * q)
                if kind == "lp":
                    b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
                elif kind == "hp":
                    b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
                elif kind == "bp":          # constant 0 dB peak gain
                    b0, b1, b2 = alpha, 0.0, -alpha
                else:
                    raise ValueError(kind)
                a0 = 1 + alpha
                a1, a2 = -2 * cw / a0, (1 - alpha) / a0
                b0, b1, b2 = b0 / a0, b1 / a0, b2 / a0
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[i] = y
    return out


def circular(fn, sig, passes=2):
    """Runs a filter over a loop as if it had been playing forever: the loop is
    fed through `passes` times and the last pass is kept."""
    n = len(sig)
    res = fn(sig * passes)
    return res[(passes - 1) * n:]


def soft_clip(sig, drive=1.0):
    t = math.tanh
    if drive == 1.0:
        return [t(x) for x in sig]
    g = 1.0 / t(drive)
    return [t(x * drive) * g for x in sig]


def saturate(sig, drive=1.5):
    """Gentle tape-like compression: the signal is first brought to full scale,
    so `drive` alone sets how much the loudest parts are squeezed."""
    p = max(abs(v) for v in sig) or 1.0
    g = drive / p
    k = 1.0 / math.tanh(drive)
    t = math.tanh
    return [t(x * g) * k for x in sig]


def rotate_to_quiet_seam(chans, reach=None):
    """Turns a loop round so that it starts on its quietest zero crossing
    (within `reach` samples of the current start, or anywhere). The loop's
    length and content are unchanged; only its first sample moves."""
    n = len(chans[0])
    offsets = range(n) if reach is None else range(-reach, reach + 1)
    best, best_o = None, 0
    for o in offsets:
        i0, i1 = o % n, (o - 1) % n
        if any(c[i0] * c[i1] > 0 and abs(c[i0]) > 1e-4 for c in chans):
            continue                                   # not a zero crossing in every channel
        v = max(max(abs(c[i0]), abs(c[i1])) for c in chans)
        if best is None or v < best:
            best, best_o = v, o
    if best is None:                                   # no common crossing: take the quietest point
        best_o = min(offsets, key=lambda o: max(abs(c[o % n]) + abs(c[(o - 1) % n]) for c in chans))
    o = best_o % n
    return [c[o:] + c[:o] for c in chans]


def peak(*chans):
    return max(max(abs(v) for v in c) for c in chans if c)


def rms(*chans):
    tot = sum(sum(v * v for v in c) for c in chans)
    cnt = sum(len(c) for c in chans)
    return math.sqrt(tot / max(1, cnt))


def normalize(chans, peak_db):
    """Scales all channels together so the loudest sample sits at peak_db dBFS."""
    p = peak(*chans)
    if p <= 0:
        return chans
    g = 10 ** (peak_db / 20.0) / p
    return [scale(c, g) for c in chans]


def remove_dc(sig):
    m = sum(sig) / len(sig)
    return [x - m for x in sig]


def interleave(chans):
    if len(chans) == 1:
        return list(chans[0])
    out = [0.0] * (len(chans[0]) * len(chans))
    for c, ch in enumerate(chans):
        out[c::len(chans)] = ch
    return out


def deinterleave(data, channels):
    return [list(data[c::channels]) for c in range(channels)]


def write_f32(path, chans):
    a = array.array("f", interleave(chans))
    if sys.byteorder != "little":
        a.byteswap()
    with open(path, "wb") as f:
        a.tofile(f)


def read_f32(path, channels):
    a = array.array("f")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return deinterleave(a, channels)


def make_rng(seed):
    return random.Random(seed)
