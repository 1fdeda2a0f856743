"""Sounds synthesized with sox: plucked notes on a pentatonic scale (the
palace's zither), a tap, short phrases and two looping tunes. Effects are
written as WAV, music as Ogg Vorbis; both under the file name the game asks
for, whatever its extension, since the audio library reads the header."""

import os
import shutil
import subprocess

RATE = "22050"
# A major pentatonic from A3, as semitone offsets.
SCALE = [0, 2, 4, 7, 9]


def freq(step, base=220.0):
    octave, degree = divmod(step, len(SCALE))
    return base * 2 ** ((octave * 12 + SCALE[degree]) / 12)


def sox(*args):
    r = subprocess.run(["sox", *args], capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"art: sox {' '.join(args[-8:])} failed: {r.stderr.strip()}")


def note(path, step, length=0.35, volume=-8, base=220.0):
    f = freq(step, base)
    sox("-n", "-r", RATE, "-c", "1", "-b", "16", "-t", "wav", path, "synth", f"{length}", "pluck", f"{f:.2f}",
        "synth", f"{length}", "sine", "mix", f"{f * 2:.2f}", "fade", "0", f"{length}", f"{length * 0.7:.3f}",
        "gain", "-n", f"{volume}")


def rest(path, length):
    sox("-n", "-r", RATE, "-c", "1", "-b", "16", "-t", "wav", path, "trim", "0", f"{length}")


def phrase(out, steps, tmp, length=0.22, volume=-6, kind="wav", base=220.0, tag="p"):
    parts = []
    for i, s in enumerate(steps):
        part = os.path.join(tmp, f"{tag}_{os.getpid()}_{id(steps)}_{i}.wav")
        if s is None:
            rest(part, length)
        else:
            note(part, s, length * 1.6, volume, base)
            # each note overlaps the next a little: cut it to the beat
            cut = part + ".c.wav"
            sox(part, cut, "trim", "0", f"{length}")
            os.replace(cut, part)
        parts.append(part)
    sox(*parts, "-t", kind, out)
    for p in parts:
        os.unlink(p)


TUNES = {
    # the map: unhurried, around the middle of the scale
    "map": [4, None, 5, 7, 6, None, 5, 4, 2, None, 3, 4, 5, None, None, None,
            4, 5, 7, 8, 7, None, 5, 4, 3, 2, 1, 2, 0, None, None, None],
    # play: brighter and busier, higher up
    "play": [5, 7, 8, 7, 5, 6, 7, None, 8, 10, 9, 8, 7, None, 5, None,
             6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 7, 6, 5, None, None, None],
}


def tune(out, which, tmp, transpose=0, beat=0.25):
    melody = [None if s is None else s + transpose for s in TUNES[which]]
    lead = os.path.join(tmp, f"lead_{os.getpid()}_{which}_{transpose}.wav")
    phrase(lead, melody, tmp, length=beat, volume=-9, tag=f"t{which}{transpose}")
    total = beat * len(melody)
    drone = os.path.join(tmp, f"drone_{os.getpid()}_{which}_{transpose}.wav")
    root = freq(transpose, 110.0)
    sox("-n", "-r", RATE, "-c", "1", "-b", "16", "-t", "wav", drone, "synth", f"{total}", "sine", f"{root:.2f}",
        "synth", f"{total}", "sine", "mix", f"{root * 1.5:.2f}", "tremolo", "0.5", "30", "gain", "-n", "-20")
    sox("-m", lead, drone, "-C", "2", "-t", "ogg", out, "gain", "-n", "-3")
    os.unlink(lead)
    os.unlink(drone)


def make(res, name, kind, options, tmp):
    """Writes one sound; gives its path inside the package."""
    out = os.path.join(res, name)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    part = f"{out}.{os.getpid()}.part"  # two builds may run at once
    if kind == "note":
        # merge notes: one step up the scale for every doubling of the score
        note(part, int(options.get("step", 0)) + 3, length=0.45, volume=-6)
    elif kind == "tap":
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", "-t", "wav", part, "synth", "0.07", "pluck", "1320",
            "fade", "0", "0.07", "0.05", "gain", "-n", "-8")
    elif kind == "unlock":
        phrase(part, [5, 7, 8, 10, 12, None, 15], tmp, length=0.14)
    elif kind == "gameover":
        phrase(part, [9, 7, 5, None, 4, 2, 0], tmp, length=0.2)
    elif kind in TUNES:
        # several names share one tune: make it once a run and copy it
        made = os.path.join(tmp, f"tune_{kind}_{int(options.get('transpose', 0))}.ogg")
        if not os.path.exists(made):
            tune(made, kind, tmp, transpose=int(options.get("transpose", 0)))
        shutil.copyfile(made, part)
    else:
        raise RuntimeError(f"art: sound {name}: unknown kind '{kind}' (note, tap, unlock, gameover, map, play)")
    os.replace(part, out)
    return name
