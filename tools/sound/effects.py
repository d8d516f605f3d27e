"""Sound effects, engine sounds and jingles (mono, 22050 Hz)."""

import math

import dsp

FX_SR = 22050


def _len(sec, sr=FX_SR):
    return int(sec * sr)


# ---------------------------------------------------------------- interface

def button_click(seed=1):
    """A soft, round 'pop'."""
    sr, rng = FX_SR, dsp.make_rng(seed)
    n = _len(0.09)
    body = dsp.sweep_sine(n, sr, lambda t: 700 + 900 * math.exp(-t / 0.008),
                          lambda t: math.exp(-t / 0.016))
    click = dsp.mul(dsp.onepole_hp(dsp.noise(n, rng), sr, 2000), dsp.exp_env(n, sr, 0.0015))
    return dsp.fade_ends(dsp.mix(body, dsp.scale(click, 0.35)), sr, 0.0005, 0.01)


def slider_click(seed=2):
    """A dry, short tick."""
    sr, rng = FX_SR, dsp.make_rng(seed)
    n = _len(0.05)
    tick = dsp.damped_partials(2900, n, sr, [(1, 0.7, 0.004), (1.62, 0.3, 0.003)])
    body = dsp.damped_partials(1150, n, sr, [(1, 0.5, 0.009)])
    nz = dsp.mul(dsp.onepole_hp(dsp.noise(n, rng), sr, 3000), dsp.exp_env(n, sr, 0.0012))
    return dsp.fade_ends(dsp.mix(tick, body, dsp.scale(nz, 0.6)), sr, 0.0003, 0.008)


def _bell(f, n, sr, amp=1.0, length_scale=1.0):
    return dsp.damped_partials(f, n, sr, [
        (1.0, 1.0 * amp, 0.55 * length_scale), (2.0, 0.45 * amp, 0.30 * length_scale),
        (3.01, 0.18 * amp, 0.18 * length_scale), (4.17, 0.22 * amp, 0.12 * length_scale),
        (5.43, 0.12 * amp, 0.07 * length_scale)])


def star_chime():
    """Bright two-note 'ding' for each star."""
    sr = FX_SR
    n = _len(0.9)
    out = dsp.zeros(n)
    dsp.add_into(out, _bell(dsp.hz("E6"), n, sr), 0, 0.8)
    dsp.add_into(out, _bell(dsp.hz("B6"), n, sr, 0.8, 0.8), _len(0.045), 0.6)
    return dsp.fade_ends(out, sr, 0.0005, 0.08)


def level_complete():
    """Rising major arpeggio that lands on a ringing chord (1.5 s)."""
    sr = FX_SR
    n = _len(1.5)
    out = dsp.zeros(n)
    steps = [("C5", 0.00), ("E5", 0.11), ("G5", 0.22), ("C6", 0.33)]
    for note, t in steps:
        f = dsp.hz(note)
        tone = dsp.damped_partials(f, _len(0.6), sr, [(1, 1.0, 0.25), (2, 0.3, 0.12), (3, 0.2, 0.08),
                                                      (4, 0.08, 0.05)])
        dsp.add_into(out, dsp.fade_ends(tone, sr, 0.002, 0.05), _len(t), 0.45)
    t_chord = 0.46
    for k, note in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        f = dsp.hz(note)
        m = n - _len(t_chord)
        tone = dsp.damped_partials(f, m, sr, [(1, 1.0, 0.55), (2, 0.35, 0.3), (3, 0.2, 0.18),
                                              (4.0, 0.1, 0.1)])
        # a gentle shimmer: each chord tone slightly later than the last
        dsp.add_into(out, tone, _len(t_chord) + k * 30, 0.30)
    sparkle = _bell(dsp.hz("G6"), _len(0.8), sr, 0.6, 0.6)
    dsp.add_into(out, sparkle, _len(t_chord + 0.05), 0.35)
    return dsp.fade_ends(out, sr, 0.001, 0.25)


# ---------------------------------------------------------------- impacts

def box_hit(seed=3):
    """Wooden thump of a crate or a barrier."""
    sr, rng = FX_SR, dsp.make_rng(seed)
    n = _len(0.38)
    thump = dsp.sweep_sine(n, sr, lambda t: 85 + 60 * math.exp(-t / 0.02),
                           lambda t: math.exp(-t / 0.07))
    wood = dsp.damped_partials(190, n, sr, [(1, 0.6, 0.05), (2.23, 0.45, 0.035), (3.84, 0.3, 0.022),
                                            (6.1, 0.18, 0.012)])
    nz = dsp.mul(dsp.onepole_lp(dsp.noise(n, rng), sr, 2500), dsp.exp_env(n, sr, 0.006))
    rattle = dsp.mul(dsp.biquad(dsp.noise(n, rng), sr, "bp", 900, 3.0), dsp.exp_env(n, sr, 0.03, 0.02))
    out = dsp.mix(dsp.scale(thump, 0.9), wood, dsp.scale(nz, 0.5), dsp.scale(rattle, 0.5))
    return dsp.fade_ends(dsp.saturate(out, 1.2), sr, 0.0005, 0.05)


def collision(seed=4):
    """Heavy thud with a metallic clunk: the car hitting a bump or a stone."""
    sr, rng = FX_SR, dsp.make_rng(seed)
    n = _len(0.5)
    thud = dsp.sweep_sine(n, sr, lambda t: 52 + 50 * math.exp(-t / 0.03),
                          lambda t: math.exp(-t / 0.11))
    clunk = dsp.damped_partials(240, n, sr, [(1, 0.45, 0.06), (2.15, 0.3, 0.045), (4.08, 0.2, 0.03),
                                             (6.8, 0.12, 0.02)])
    clunk2 = dsp.damped_partials(330, n, sr, [(1, 0.3, 0.05), (2.7, 0.15, 0.03)])
    nz = dsp.mul(dsp.onepole_lp(dsp.noise(n, rng), sr, 1500), dsp.exp_env(n, sr, 0.012))
    out = dsp.zeros(n)
    dsp.add_into(out, thud, 0, 1.0)
    dsp.add_into(out, clunk, 0, 0.8)
    dsp.add_into(out, clunk2, _len(0.035), 0.6)      # a second, smaller knock
    dsp.add_into(out, nz, 0, 0.7)
    return dsp.fade_ends(dsp.saturate(out, 1.5), sr, 0.0005, 0.06)


def mud_sand(seed=5):
    """Squelch of mud with the crunch of sand grains (0.8 s)."""
    sr, rng = FX_SR, dsp.make_rng(seed)
    n = _len(0.8)

    def sweep(t):                       # the wet 'vowel' of the squelch
        return 260 + 900 * math.sin(math.pi * min(1.0, t / 0.55)) ** 2 * math.exp(-t / 0.9)
    squelch = dsp.biquad(dsp.noise(n, rng), sr, "bp", sweep, 4.0)
    env = [min(1.0, i / _len(0.03)) * math.exp(-i / sr / 0.35) for i in range(n)]
    squelch = dsp.mul(squelch, env)
    # crunch: short gritty grains, denser at first
    crunch = dsp.zeros(n)
    t = 0.0
    while t < 0.7:
        g = _len(rng.uniform(0.002, 0.006))
        grain = dsp.mul(dsp.noise(g, rng), [math.sin(math.pi * i / g) for i in range(g)])
        dsp.add_into(crunch, grain, _len(t), rng.uniform(0.3, 1.0) * math.exp(-t / 0.4))
        t += rng.expovariate(90.0)
    crunch = dsp.onepole_hp(crunch, sr, 1800)
    # two small bubbles popping in the mud
    bubbles = dsp.zeros(n)
    for t0, f0 in ((0.18, 320), (0.41, 260)):
        m = _len(0.05)
        b = dsp.sweep_sine(m, sr, lambda t, f0=f0: f0 * (1 + 6 * t / 0.05),
                           lambda t: math.sin(math.pi * t / 0.05))
        dsp.add_into(bubbles, b, _len(t0), 0.5)
    rumble = dsp.mul(dsp.onepole_lp(dsp.noise(n, rng), sr, 180), env)
    out = dsp.mix(dsp.scale(squelch, 2.2), dsp.scale(crunch, 0.45), bubbles, dsp.scale(rumble, 1.5))
    return dsp.fade_ends(out, sr, 0.002, 0.12)


def car_blast(seed=6):
    """Explosion of the car (1.5 s): a bang, a falling rumble and crackle."""
    sr, rng = FX_SR, dsp.make_rng(seed)
    n = _len(1.5)
    nz = dsp.noise(n, rng)
    body = dsp.biquad(nz, sr, "lp", lambda t: 180 + 5000 * math.exp(-t / 0.12), 0.8)
    body = dsp.mul(body, [math.exp(-(i / sr) / 0.38) for i in range(n)])
    boom = dsp.sweep_sine(n, sr, lambda t: 28 + 70 * math.exp(-t / 0.08),
                          lambda t: math.exp(-t / 0.35))
    brown = dsp.onepole_lp(dsp.noise(n, rng), sr, 90)
    brown = dsp.mul(brown, [min(1.0, i / _len(0.05)) * math.exp(-(i / sr) / 0.5) for i in range(n)])
    crackle = dsp.zeros(n)
    t = 0.05
    while t < 1.2:
        g = _len(rng.uniform(0.001, 0.004))
        grain = dsp.mul(dsp.noise(g, rng), [math.exp(-i / max(1, g / 3)) for i in range(g)])
        dsp.add_into(crackle, grain, _len(t), rng.uniform(0.2, 1.0) * math.exp(-t / 0.45))
        t += rng.expovariate(35.0)
    crackle = dsp.onepole_hp(crackle, sr, 1200)
    out = dsp.mix(dsp.scale(body, 2.5), dsp.scale(boom, 0.9), dsp.scale(brown, 6.0),
                  dsp.scale(crackle, 0.5))
    out = dsp.saturate(out, 1.8)
    return dsp.fade_ends(out, sr, 0.0005, 0.3)


def fireworks(seed=7):
    """A rocket whistling up, bursting, a second burst and falling sparkles (2.6 s)."""
    sr, rng = FX_SR, dsp.make_rng(seed)
    n = _len(2.6)
    out = dsp.zeros(n)
    # launch whistle with a little hiss
    m = _len(0.6)
    whistle = dsp.sweep_sine(m, sr, lambda t: 900 + 1700 * (t / 0.6) ** 1.3,
                             lambda t: 0.35 * min(1.0, t / 0.1) * (1 - 0.5 * t / 0.6))
    hiss = dsp.mul(dsp.biquad(dsp.noise(m, rng), sr, "bp", 3500, 1.5),
                   [0.3 * min(1.0, i / _len(0.05)) for i in range(m)])
    dsp.add_into(out, dsp.fade_ends(dsp.mix(whistle, hiss), sr, 0.01, 0.02), 0, 0.8)

    def burst(t0, size):
        k = _len(1.0)
        b = dsp.biquad(dsp.noise(k, rng), sr, "lp", lambda t: 300 + 4000 * math.exp(-t / 0.05), 0.7)
        b = dsp.mul(b, dsp.exp_env(k, sr, 0.14))
        thump = dsp.sweep_sine(k, sr, lambda t: 45 + 60 * math.exp(-t / 0.04),
                               lambda t: math.exp(-t / 0.12))
        dsp.add_into(out, dsp.fade_ends(dsp.mix(dsp.scale(b, 2.0), thump), sr, 0.0005, 0.2),
                     _len(t0), size)
        # sparkles: tiny bright blips that thin out
        t = 0.06
        while t < 1.5 and t0 + t < 2.5:
            g = _len(0.006)
            f = rng.uniform(2500, 6500)
            blip = dsp.damped_partials(f, g, sr, [(1, 1.0, 0.0015)])
            dsp.add_into(out, blip, _len(t0 + t), size * rng.uniform(0.3, 0.8) * math.exp(-t / 0.7))
            t += rng.expovariate(70.0)
    burst(0.62, 1.0)
    burst(1.05, 0.6)
    return dsp.fade_ends(dsp.saturate(out, 1.6), sr, 0.002, 0.2)


# ---------------------------------------------------------------- the car

def _firing_pulse(sr, rng, amp=1.0, tone=1.0):
    """One cylinder firing as heard through the exhaust."""
    n = _len(0.05)
    p = dsp.damped_partials(95 * tone, n, sr, [(1, 1.0, 0.012), (2.7, 0.45, 0.006), (5.3, 0.2, 0.003)])
    nz = dsp.mul(dsp.noise(n, rng), dsp.exp_env(n, sr, 0.003))
    return dsp.scale(dsp.mix(p, dsp.scale(nz, 0.35)), amp)


def _engine_loop(rate_hz, loop_s, seed, tone, noise_cut, noise_amp, whine_hz, whine_amp, lowpass):
    """A seamless engine loop: rate_hz * loop_s firings, each with a fixed
    small variation, rendered circularly; every steady part has a whole
    number of cycles in the loop."""
    sr, rng = FX_SR, dsp.make_rng(seed)
    n = _len(loop_s)
    firings = round(rate_hz * loop_s)
    if abs(firings - rate_hz * loop_s) > 1e-9 or firings % 4:
        raise ValueError("loop must hold a whole number of four-cylinder cycles")
    spacing = n / firings
    buf = dsp.zeros(n)
    cyl = [1.0, 0.82, 0.93, 0.78]           # slightly uneven cylinders give the throb
    for k in range(firings):
        jitter = rng.uniform(-0.04, 0.04) * spacing
        amp = cyl[k % 4] * rng.uniform(0.9, 1.1)
        dsp.add_into(buf, _firing_pulse(sr, rng, amp, tone), int(k * spacing + jitter), 1.0, wrap=True)
    body = dsp.circular(lambda s: dsp.biquad(s, sr, "lp", lowpass, 0.9), buf)
    nz = dsp.noise(n, rng)
    nz = dsp.circular(lambda s: dsp.biquad(s, sr, "lp", noise_cut, 0.7), nz, 3)
    # the air noise breathes with the firing order (period: one four-cylinder cycle)
    cycle = n / (firings / 4)
    nz = [v * (0.7 + 0.3 * math.sin(dsp.TAU * i / cycle)) for i, v in enumerate(nz)]
    whine = [math.sin(dsp.TAU * whine_hz * i / sr) for i in range(n)]
    out = [b + noise_amp * z + whine_amp * w for b, z, w in zip(body, nz, whine)]
    out = dsp.remove_dc(out)
    return dsp.rotate_to_quiet_seam([dsp.saturate(out, 1.3)])[0]


def _check_whole_cycles(freq, loop_s):
    c = freq * loop_s
    if abs(c - round(c)) > 1e-9:
        raise ValueError("%.3f Hz does not fit the loop" % freq)


def car_idle():
    """Idling engine: 900 rpm four-cylinder, 30 firings a second, 1.2 s loop."""
    _check_whole_cycles(55, 1.2)
    return _engine_loop(30, 1.2, 8, 0.9, 400, 0.10, 55, 0.04, 700)


def car_running():
    """Engine under load: 2700 rpm, 90 firings a second, 0.8 s loop, with a
    gearbox whine."""
    _check_whole_cycles(450, 0.8)
    return _engine_loop(90, 0.8, 9, 1.3, 1000, 0.14, 450, 0.03, 1400)


def car_start(seed=10):
    """Starter motor cranking, the engine catching, a short rev and settling
    into idle (1.2 s)."""
    sr, rng = FX_SR, dsp.make_rng(seed)
    n = _len(1.2)
    out = dsp.zeros(n)
    crank_end = 0.5
    # starter whine, lurching with each compression stroke
    m = _len(crank_end + 0.05)
    comp = 9.0
    starter = dsp.sweep_sine(m, sr, lambda t: 170 + 40 * t + 15 * math.sin(dsp.TAU * comp * t),
                             lambda t: 0.25 * (0.55 + 0.45 * math.sin(dsp.TAU * comp * t) ** 2))
    starter = dsp.mix(starter, dsp.scale(dsp.sweep_sine(m, sr, lambda t: 2 * (170 + 40 * t)), 0.08))
    grind = dsp.mul(dsp.biquad(dsp.noise(m, rng), sr, "bp", 1800, 2.0),
                    [0.25 * (0.5 + 0.5 * math.sin(dsp.TAU * comp * i / sr)) for i in range(m)])
    dsp.add_into(out, dsp.fade_ends(dsp.mix(starter, grind), sr, 0.01, 0.06), 0)
    # chugs while cranking
    t = 0.03
    while t < crank_end:
        dsp.add_into(out, _firing_pulse(sr, rng, 0.35, 0.8), _len(t))
        t += 1.0 / comp
    # the engine catches: firing rate climbs to a rev, then falls to idle

    def rate(t):
        u = t - crank_end
        if u < 0.25:
            return 14 + (62 - 14) * (u / 0.25) ** 0.8
        return 30 + (62 - 30) * math.exp(-(u - 0.25) / 0.15)
    t = crank_end
    while t < 1.2:
        u = t - crank_end
        amp = 1.0 if u < 0.3 else 0.75
        dsp.add_into(out, _firing_pulse(sr, rng, amp * rng.uniform(0.85, 1.1), 0.9 + 0.006 * rate(t)),
                     _len(t))
        t += 1.0 / rate(t)
    air = dsp.biquad(dsp.noise(n, rng), sr, "lp", lambda t: 300 + 12 * rate(max(t, crank_end)), 0.7)
    air = dsp.mul(air, [0.12 if i / sr > crank_end else 0.03 for i in range(n)])
    out = dsp.mix(out, air)
    out = dsp.biquad(out, sr, "lp", 1600, 0.8)
    return dsp.fade_ends(dsp.saturate(dsp.remove_dc(out), 1.2), sr, 0.005, 0.12)


def car_horn():
    """Two-tone car horn (0.6 s)."""
    sr = FX_SR
    n = _len(0.6)
    out = dsp.zeros(n)
    sin = math.sin
    for f0 in (415.0, 523.0):
        harmonics = int(0.42 * sr / f0)
        ph = 0.0
        tone = [0.0] * n
        for i in range(n):
            t = i / sr
            f = f0 * (1.0 - 0.03 * math.exp(-t / 0.02))       # the diaphragm settling
            ph += dsp.TAU * f / sr
            tone[i] = sum(sin(h * ph) / h for h in range(1, harmonics + 1))
        out = dsp.mix(out, tone)
    # give it the horn's nasal resonance and a squeeze
    out = dsp.biquad(out, sr, "lp", 4000, 0.7)
    out = dsp.mix(dsp.scale(out, 0.6), dsp.biquad(out, sr, "bp", 2200, 2.5))
    out = dsp.saturate(out, 1.8)
    out = dsp.biquad(out, sr, "lp", 5000, 0.7)
    out = dsp.remove_dc(out)
    return dsp.envelope(out, sr, attack=0.012, release=0.05)
