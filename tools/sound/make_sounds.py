#!/usr/bin/env python3
"""Builds all of Tarvello's sounds as OGG Vorbis files.

    python3 tools/sound/make_sounds.py [--out DIR]

Everything is synthesised here (music, effects, engine) or spoken by
espeak-ng; sox does the reverb, the trimming and the Vorbis encoding. Noise is
drawn from seeded generators and sox runs in repeatable mode (-R), so a
rebuild gives the same files.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import dsp       # noqa: E402
import effects   # noqa: E402
import music     # noqa: E402

VORBIS_QUALITY = "3"
FX_PEAK_DB = -3.0
VOICE_PEAK_DB = -3.0

VOICE = "en-us+f4"


def raw_fmt(sr, channels):
    return ["-t", "raw", "-e", "floating-point", "-b", "32", "-r", str(sr), "-c", str(channels)]


def decoded_peak(path):
    st = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True, check=True).stderr
    p = 0.0
    for line in st.splitlines():
        if line.startswith(("Maximum amplitude", "Minimum amplitude")):
            p = max(p, abs(float(line.split(":")[1])))
    return p


def encode(chans, sr, path, tmpdir, peak_db):
    """Writes float channels to an OGG Vorbis file, via a temporary file in the
    same folder that is renamed into place once complete. Vorbis can push the
    peaks of noisy sounds up by a dB or two, so the level is corrected until the
    decoded peak sits at peak_db."""
    raw = os.path.join(tmpdir, os.path.basename(path) + ".f32")
    part = path + ".part.ogg"
    target = 10 ** (peak_db / 20.0)
    for _ in range(4):
        dsp.write_f32(raw, chans)
        subprocess.run(["sox", "-R", "-D", "-V1"] + raw_fmt(sr, len(chans)) +
                       [raw, "-C", VORBIS_QUALITY, part], check=True)
        got = decoded_peak(part)
        if got <= target * 10 ** (0.3 / 20.0):
            break
        chans = [dsp.scale(c, target / got) for c in chans]
    os.replace(part, path)


def speak(text, tmpdir, pitch, speed, reverb):
    """A word or two from espeak-ng, trimmed, with a touch of room."""
    wav = os.path.join(tmpdir, "voice.wav")
    raw = os.path.join(tmpdir, "voice.f32")
    subprocess.run(["espeak-ng", "-v", VOICE, "-p", str(pitch), "-s", str(speed),
                    "-a", "150", "-w", wav, "--", text], check=True)
    sr = effects.FX_SR
    subprocess.run(["sox", "-R", "-D", "-V1", wav] + raw_fmt(sr, 1) + [raw,
                    "silence", "1", "0.005", "0.3%", "reverse",
                    "silence", "1", "0.005", "0.3%", "reverse",
                    "highpass", "110", "equalizer", "3000", "1.2q", "3",
                    "pad", "0.01", "0.30", "reverb"] + reverb + ["rate", str(sr)], check=True)
    sig = dsp.read_f32(raw, 1)[0]
    sig = dsp.normalize([sig], VOICE_PEAK_DB)[0]
    return dsp.fade_ends(sig, sr, 0.003, 0.12)


def build(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    tmpdir = tempfile.mkdtemp(prefix="tarvello-sounds-")
    try:
        fx = effects.FX_SR
        cheerful = ["25", "50", "35", "100", "5", "-5"]
        jobs = [
            # name, builder, sample rate, peak in dBFS
            ("background.ogg", lambda: music.menu_tune(tmpdir), music.MUSIC_SR, music.MENU_PEAK_DB),
            ("GamePlayBg.ogg", lambda: music.level_tune(tmpdir), music.MUSIC_SR, music.LEVEL_PEAK_DB),
            ("buttonClick.ogg", lambda: [effects.button_click()], fx, FX_PEAK_DB),
            ("SliderClick.ogg", lambda: [effects.slider_click()], fx, -4.0),
            ("CarBlast.ogg", lambda: [effects.car_blast()], fx, FX_PEAK_DB),
            ("Fireworks.ogg", lambda: [effects.fireworks()], fx, FX_PEAK_DB),
            ("levelcomplete.ogg", lambda: [effects.level_complete()], fx, FX_PEAK_DB),
            ("Good.ogg", lambda: [speak("Good!", tmpdir, 72, 150, cheerful)], fx, VOICE_PEAK_DB),
            ("Nice.ogg", lambda: [speak("Nice!", tmpdir, 72, 150, cheerful)], fx, VOICE_PEAK_DB),
            ("welldone.ogg", lambda: [speak("Well done!", tmpdir, 72, 155, cheerful)], fx, VOICE_PEAK_DB),
            ("LevelFailed.ogg", lambda: [speak("Level failed.", tmpdir, 38, 135,
                                               ["30", "50", "45", "100", "5", "-5"])], fx, VOICE_PEAK_DB),
            ("carstart.ogg", lambda: [effects.car_start()], fx, FX_PEAK_DB),
            ("carafterstart.ogg", lambda: [effects.car_idle()], fx, -8.0),
            ("carRunning.ogg", lambda: [effects.car_running()], fx, -7.0),
            ("carhorn.ogg", lambda: [effects.car_horn()], fx, -4.5),
            ("boxhit.ogg", lambda: [effects.box_hit()], fx, FX_PEAK_DB),
            ("CollisionWithObject.ogg", lambda: [effects.collision()], fx, FX_PEAK_DB),
            ("MudSand.ogg", lambda: [effects.mud_sand()], fx, FX_PEAK_DB),
            ("StarRating.ogg", lambda: [effects.star_chime()], fx, FX_PEAK_DB),
        ]
        for name, make, sr, peak_db in jobs:
            chans = dsp.normalize(make(), peak_db)
            encode(chans, sr, os.path.join(out_dir, name), tmpdir, peak_db)
            print("made %-24s %6.2f s  %s" % (name, len(chans[0]) / sr,
                                              "stereo" if len(chans) == 2 else "mono"))
    finally:
        shutil.rmtree(tmpdir, ignore_errors=True)


def main():
    default_out = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=default_out, help="folder for the .ogg files")
    args = ap.parse_args()
    for tool in ("sox", "espeak-ng"):
        if shutil.which(tool) is None:
            sys.exit("make_sounds: '%s' is not installed (Debian packages: sox, "
                     "libsox-fmt-all, espeak-ng)" % tool)
    build(args.out)


if __name__ == "__main__":
    main()
