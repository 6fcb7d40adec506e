#!/usr/bin/env python3
"""Synthesises the game's sounds and its music as 16-bit mono WAV files at 22.05 kHz.

Writes assets/sounds/ (the folder is this tool's own: files in it that the tool does not make are
removed). A clip's name is its file's stem, the name the scene files give its field:
  yut_throw_1 .. yut_throw_4   the sticks clattering on the mat; the throw controller picks one
  yut_result_nak               a comic descending "whoops": the sound of NAK and of BACK_DO
  yut_result_do, _gae, _geol   soft wooden chimes, one, two and three notes
  yut_result_yut, _mo          bright bell arpeggios, MO the fullest
  piece_move                   a soft hop, at every place a piece lands on
  piece_carry                  two rising plucks: a piece picks another up
  piece_kill                   a push and a thump: a piece catches another
  piece_frog                   a puff of magic and a croak: a piece turns into a frog
  skill_activate               a rising shimmer, with every skill banner
  bgm_newyear                  the music: 8 bars of 12/8 (26.7 s) that loop without a seam, a
                               pentatonic tune plucked on a silk string over a soft hourglass-drum
                               pattern, mixed about 10 dB below the effects

Everything is computed from this file with fixed seeds: the same bytes on every run. Effects are
levelled to one loudness with their peaks at most -3 dBFS, so one effect over the music never
clips; the music's level follows from the effects'.

Usage: tools/gen_sounds.py            (writes the files and prints their levels)
       tools/gen_sounds.py --check    (fails if the committed files are out of date)
       tools/gen_sounds.py --levels   (prints duration, peak and RMS of the committed files)
"""
import array
import io
import math
import pathlib
import random
import sys
import wave

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "sounds"

RATE = 22050
SEED = 2020
TAU = 2.0 * math.pi
NYQUIST_GUARD = 0.45 * RATE  # partials above this are left out rather than folded back

EFFECT_RMS_DB = -18.0   # loudness every effect is brought to ...
EFFECT_PEAK_DB = -3.0   # ... unless its peak would pass this first
MUSIC_BELOW_DB = 10.0   # the music's RMS under the effects' mean RMS
MUSIC_PEAK_DB = -6.0


def db(value):
    return 20.0 * math.log10(value) if value > 0 else float("-inf")


def undb(level):
    return 10.0 ** (level / 20.0)


def rng_for(name):
    return random.Random(f"{SEED}:{name}")  # string seeds are hashed with SHA-512: stable everywhere


def seconds(n):
    return int(round(n * RATE))


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# ---- building blocks ------------------------------------------------------------------------------

def silence(length):
    return [0.0] * length


def mix(dst, src, at=0, gain=1.0):
    """Adds src into dst from sample `at` on, growing dst when src runs past its end."""
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += v * gain
    return dst


def partial(freq, decay, length, amp=1.0, attack=0.002, sweep_to=None, sweep_time=0.0, phase=0.0):
    """A sine with an exponential decay (seconds to -60 dB), optionally gliding exponentially to
    `sweep_to` over `sweep_time` seconds."""
    out = []
    if freq >= NYQUIST_GUARD:
        return silence(length)
    k = math.log(1000.0) / (decay * RATE)
    a = seconds(attack)
    ph = phase
    for i in range(length):
        f = freq
        if sweep_to is not None and sweep_time > 0:
            t = min(i / (sweep_time * RATE), 1.0)
            f = freq * (sweep_to / freq) ** t
        ph += TAU * f / RATE
        env = math.exp(-k * i)
        if i < a:
            env *= i / a
        out.append(amp * env * math.sin(ph))
    return out


def noise(rng, length):
    return [rng.uniform(-1.0, 1.0) for _ in range(length)]


def one_pole_lowpass(sig, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = []
    for v in sig:
        y += a * (v - y)
        out.append(y)
    return out


def one_pole_highpass(sig, cutoff):
    low = one_pole_lowpass(sig, cutoff)
    return [v - l for v, l in zip(sig, low)]


def bandpass(sig, centre, q):
    """A resonant two-pole band-pass (constant peak gain), centre in Hz."""
    w = TAU * centre / RATE
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in sig:
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def envelope(sig, attack, decay):
    """Shapes sig with a linear attack and an exponential decay (seconds to -60 dB)."""
    a = max(1, seconds(attack))
    k = math.log(1000.0) / (decay * RATE)
    return [v * min(i / a, 1.0) * math.exp(-k * max(0, i - a)) for i, v in enumerate(sig)]


def fade_out(sig, time):
    n = min(len(sig), seconds(time))
    for i in range(n):
        sig[len(sig) - n + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / n)
    return sig


def trim(sig, floor_db=-66.0):
    """Cuts the tail once it stays below floor_db of the peak, fading the last few milliseconds."""
    peak = max(abs(v) for v in sig)
    limit = peak * undb(floor_db)
    end = len(sig)
    while end > 1 and abs(sig[end - 1]) < limit:
        end -= 1
    return fade_out(sig[:end + seconds(0.01)], 0.01)


def pluck(freq, length, rng, t60=1.4, bright=2600.0, position=0.14, vibrato=None):
    """A plucked string (Karplus-Strong): a noise burst circulating in a delay line one period long,
    averaged at every pass. The delay is read between samples, so the pitch is exact and can move:
    `vibrato` = (start s, rate Hz, depth as a frequency ratio) sways it like a pressed silk string."""
    period = RATE / freq
    burst = int(period)
    excite = one_pole_lowpass(noise(rng, burst), bright)
    cut = max(1, int(position * burst))  # plucked near the bridge: a hollow, comb-filtered start
    excite = [excite[i] - (excite[i - cut] if i >= cut else 0.0) for i in range(burst)]
    mean = sum(excite) / burst
    excite = [v - mean for v in excite]
    gain = 10.0 ** (-3.0 / (t60 * freq))
    out = [0.0] * length
    vib_start = seconds(vibrato[0]) if vibrato else length
    for i in range(length):
        d = period - 0.5
        if i > vib_start:
            ramp = min((i - vib_start) / (0.3 * RATE), 1.0)
            d = period / (1.0 + vibrato[2] * ramp * math.sin(TAU * vibrato[1] * (i - vib_start) / RATE)) - 0.5
        r = i - d
        k = int(r)
        value = excite[i] if i < burst else 0.0
        if k >= 1:
            f = r - k
            y0 = out[k] * (1.0 - f) + out[k + 1] * f if k + 1 < i else out[k]
            y1 = out[k - 1] * (1.0 - f) + out[k] * f
            value += gain * 0.5 * (y0 + y1)
        out[i] = value
    return out


def bell(freq, length, amp=1.0, decay=1.2, bright=1.0):
    """A chime: inharmonic partials, the high ones fainter and shorter."""
    out = silence(length)
    for ratio, level, life in ((1.0, 1.0, 1.0), (2.76, 0.42, 0.55), (5.40, 0.2, 0.3), (8.93, 0.09, 0.16)):
        mix(out, partial(freq * ratio, decay * life, length, amp * level * (bright if ratio > 1 else 1.0)))
    return out


def marimba(freq, length, amp=1.0, decay=0.7):
    """A soft wooden bar: fundamental with the fourth and tenth partials dying fast."""
    out = partial(freq, decay, length, amp, attack=0.003)
    mix(out, partial(freq * 3.93, decay * 0.22, length, amp * 0.22, attack=0.001))
    mix(out, partial(freq * 9.2, decay * 0.07, length, amp * 0.05, attack=0.001))
    return out


def click(rng, freq, amp, length=0.09):
    """One stick striking: two or three wood modes ringing briefly, a sharp transient and the dull
    give of the mat under it."""
    n = seconds(length)
    out = partial(freq, 0.05, n, amp, attack=0.0005, phase=rng.uniform(0, TAU))
    mix(out, partial(freq * rng.uniform(2.4, 2.8), 0.025, n, amp * 0.5, attack=0.0003, phase=rng.uniform(0, TAU)))
    mix(out, partial(freq * rng.uniform(4.3, 5.1), 0.012, n, amp * 0.22, attack=0.0002, phase=rng.uniform(0, TAU)))
    transient = one_pole_lowpass(one_pole_highpass(noise(rng, seconds(0.006)), 2000.0), 5000.0)
    mix(out, envelope(transient, 0.0003, 0.004), 0, amp * 0.8)
    mix(out, partial(150.0 * rng.uniform(0.9, 1.1), 0.04, n, amp * 0.35, attack=0.001))
    return out


def normalise(sig, rms_db, peak_db):
    peak = max(abs(v) for v in sig)
    rms = math.sqrt(sum(v * v for v in sig) / len(sig))
    gain = min(undb(rms_db) / rms, undb(peak_db) / peak)
    return [v * gain for v in sig]


# ---- the effects ----------------------------------------------------------------------------------

def throw_clip(index):
    """Four sticks land one after another, each bouncing twice or three times, now and then
    knocking another."""
    rng = rng_for(f"throw{index}")
    out = silence(seconds(1.1))
    for stick in range(4):
        freq = rng.uniform(620.0, 1050.0)
        t = 0.015 + rng.uniform(0.0, 0.09) + stick * rng.uniform(0.02, 0.06)
        gap = rng.uniform(0.1, 0.16)
        amp = rng.uniform(0.75, 1.0)
        for _ in range(rng.choice((2, 3, 3, 4))):
            mix(out, click(rng, freq * rng.uniform(0.98, 1.02), amp), seconds(t))
            t += gap
            gap *= rng.uniform(0.55, 0.75)
            amp *= rng.uniform(0.35, 0.55)
        if rng.random() < 0.6:  # two sticks knock together: higher, drier
            mix(out, click(rng, rng.uniform(1400.0, 1900.0), 0.5, 0.05), seconds(rng.uniform(0.05, 0.35)))
    return trim(out)


def result_wood(notes):
    out = []
    for i, note in enumerate(notes):
        mix(out, marimba(midi(note), seconds(1.0), 1.0 - 0.08 * i), seconds(0.11 * i))
    return trim(out)


def result_bells(notes, chord):
    rng = rng_for(f"bells{notes}")
    out = []
    step = 0.085
    for i, note in enumerate(notes):
        mix(out, bell(midi(note), seconds(1.3), 0.8, 1.1, 0.8), seconds(step * i))
    at = seconds(step * len(notes) + 0.02)
    for note in chord:
        mix(out, bell(midi(note), seconds(1.8), 0.45, 1.6, 0.6), at)
    for _ in range(len(notes) * 2):  # a little glitter on top
        sparkle = partial(midi(rng.choice((84, 86, 88, 91))), 0.25, seconds(0.3), 0.12, attack=0.001)
        mix(out, sparkle, at + seconds(rng.uniform(0.0, 0.5)))
    return trim(out)


def result_nak():
    """A slide whistle falling away, then a flat bump: the throw came to nothing."""
    n = seconds(0.78)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        if t < 0.07:
            f = 620.0 * (780.0 / 620.0) ** (t / 0.07)
        else:
            f = 780.0 * (190.0 / 780.0) ** min((t - 0.07) / 0.62, 1.0)
        f *= 1.0 + 0.025 * math.sin(TAU * 7.0 * t)
        ph += TAU * f / RATE
        env = min(t / 0.02, 1.0) * (1.0 - max(0.0, (t - 0.55) / 0.23)) ** 2
        out.append(env * (math.sin(ph) + 0.18 * math.sin(2 * ph) + 0.05 * math.sin(3 * ph)))
    at = seconds(0.74)
    mix(out, partial(150.0, 0.35, seconds(0.4), 0.7, attack=0.004, sweep_to=85.0, sweep_time=0.25), at)
    mix(out, partial(300.0, 0.15, seconds(0.4), 0.25, attack=0.004, sweep_to=170.0, sweep_time=0.25), at)
    return trim(out)


def piece_move():
    """A light hop landing on a place: a woody pop that bends a little downwards."""
    rng = rng_for("move")
    n = seconds(0.25)
    out = partial(760.0, 0.09, n, 0.8, attack=0.001, sweep_to=470.0, sweep_time=0.05)
    mix(out, partial(1900.0, 0.025, n, 0.18, attack=0.0005))
    mix(out, envelope(one_pole_lowpass(noise(rng, seconds(0.02)), 3000.0), 0.0005, 0.012), 0, 0.4)
    mix(out, partial(180.0, 0.06, n, 0.4, attack=0.002))
    return trim(out)


def piece_carry():
    """A piece picked up onto another's back: two quick rising plucks and a small chime."""
    rng = rng_for("carry")
    out = []
    for i, note in enumerate((67, 74, 79)):
        mix(out, pluck(midi(note), seconds(0.6), rng, t60=0.6, bright=2200.0), seconds(0.07 * i), 0.8)
    mix(out, bell(midi(86), seconds(0.6), 0.15, 0.5, 0.4), seconds(0.15))
    return trim(one_pole_lowpass(out, 5000.0))


def piece_kill():
    """A push and a thump: a whoosh of air, a low body blow and a bonk that falls."""
    rng = rng_for("kill")
    whoosh = bandpass(noise(rng, seconds(0.16)), 650.0, 1.5)
    whoosh = [v * math.sin(math.pi * i / len(whoosh)) ** 2 for i, v in enumerate(whoosh)]
    out = []
    mix(out, whoosh, 0, 0.9)
    at = seconds(0.12)
    mix(out, partial(160.0, 0.45, seconds(0.5), 1.0, attack=0.002, sweep_to=55.0, sweep_time=0.3), at)
    mix(out, envelope(one_pole_lowpass(noise(rng, seconds(0.05)), 1500.0), 0.001, 0.04), at, 0.6)
    mix(out, partial(420.0, 0.3, seconds(0.45), 0.45, attack=0.002, sweep_to=260.0, sweep_time=0.25), at + seconds(0.03))
    mix(out, partial(1050.0, 0.12, seconds(0.2), 0.12, attack=0.001, sweep_to=650.0, sweep_time=0.2), at + seconds(0.03))
    return trim(out)


def croak(length, pitch, drop):
    """A frog's syllable: a buzzy pulse, gated 32 times a second, through a throaty resonance."""
    n = seconds(length)
    src = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = pitch * (1.0 - drop * t / length)
        ph += f / RATE
        saw = 2.0 * (ph - math.floor(ph)) - 1.0
        gate = 0.5 + 0.5 * math.cos(TAU * 32.0 * t)
        src.append(saw * gate * gate * math.sin(math.pi * i / n))
    out = bandpass(src, 620.0, 3.0)
    mix(out, bandpass(src, 1500.0, 5.0), 0, 0.5)
    return out


def piece_frog():
    rng = rng_for("frog")
    puff = one_pole_lowpass(bandpass(noise(rng, seconds(0.3)), 1600.0, 1.4), 3000.0)
    puff = [v * math.sin(math.pi * i / len(puff)) for i, v in enumerate(puff)]
    out = []
    mix(out, puff, 0, 0.45)
    for i, note in enumerate((91, 88, 84)):  # the spell, falling
        mix(out, partial(midi(note), 0.3, seconds(0.35), 0.18, attack=0.001), seconds(0.03 + 0.05 * i))
    mix(out, croak(0.13, 150.0, 0.15), seconds(0.3), 2.2)
    mix(out, croak(0.11, 125.0, 0.25), seconds(0.47), 2.2)
    return trim(out)


def skill_activate():
    """Magic: a glittering run up the pentatonic scale over a soft swelling chord."""
    rng = rng_for("skill")
    length = seconds(1.9)
    out = silence(length)
    pad = silence(length)
    for note, detune in ((67, 1.0), (67, 1.004), (74, 0.997), (79, 1.002)):
        f = midi(note) * detune
        for i in range(length):
            t = i / RATE
            pad[i] += 0.16 * math.sin(TAU * f * t + detune * 3.0) * (1.0 + 0.25 * math.sin(TAU * 5.0 * t))
    swell = [min(i / seconds(0.45), 1.0) * max(0.0, 1.0 - max(0, i - seconds(0.6)) / seconds(1.3)) ** 2
             for i in range(length)]
    mix(out, [v * s for v, s in zip(pad, swell)])
    scale = [79, 81, 84, 86, 88, 91, 93, 96]
    for i in range(18):
        t = 0.05 + 0.055 * i + rng.uniform(-0.01, 0.01)
        note = scale[min(len(scale) - 1, i * len(scale) // 18 + rng.choice((0, 0, 1)))]
        amp = 0.28 * math.sin(math.pi * (i + 1) / 19) + 0.05
        mix(out, partial(midi(note), 0.45, seconds(0.5), amp, attack=0.001), seconds(t))
        mix(out, partial(midi(note) * 2.0, 0.2, seconds(0.3), amp * 0.25, attack=0.001), seconds(t))
    return trim(out)


# ---- the music ------------------------------------------------------------------------------------

EIGHTH = 6125                 # samples: a dotted quarter at 72 per minute, exact at 22.05 kHz
BAR = 12 * EIGHTH             # 12/8: four lilting beats of three eighths
BARS = 8
LOOP = BARS * BAR

G3, A3, C4, D4, E4, G4, A4, C5, D5, E5, G5 = 55, 57, 60, 62, 64, 67, 69, 72, 74, 76, 79
G2, A2, C3, D3, E3 = 43, 45, 48, 50, 52

# (bar, eighth, length in eighths, note): a question of four bars and its answer, in the mode of
# sol-la-do-re-mi on G; the last bar's pickup leads back to the first note.
TUNE = [
    (0, 0, 2, D5), (0, 2, 1, E5), (0, 3, 2, D5), (0, 5, 1, C5), (0, 6, 3, A4), (0, 9, 2, G4), (0, 11, 1, A4),
    (1, 0, 3, C5), (1, 3, 2, A4), (1, 5, 1, G4), (1, 6, 3, E4), (1, 9, 3, G4),
    (2, 0, 2, A4), (2, 2, 1, C5), (2, 3, 3, D5), (2, 6, 2, E5), (2, 8, 1, D5), (2, 9, 2, C5), (2, 11, 1, A4),
    (3, 0, 6, G4), (3, 6, 2, A4), (3, 8, 1, G4), (3, 9, 3, E4),
    (4, 0, 2, G4), (4, 2, 1, A4), (4, 3, 2, C5), (4, 5, 1, D5), (4, 6, 3, E5), (4, 9, 2, D5), (4, 11, 1, E5),
    (5, 0, 3, D5), (5, 3, 2, C5), (5, 5, 1, A4), (5, 6, 3, C5), (5, 9, 2, A4), (5, 11, 1, G4),
    (6, 0, 2, E4), (6, 2, 1, G4), (6, 3, 3, A4), (6, 6, 2, C5), (6, 8, 1, A4), (6, 9, 2, G4), (6, 11, 1, E4),
    (7, 0, 6, G4), (7, 9, 1, G4), (7, 10, 1, A4), (7, 11, 1, C5),
]
# The low string: the bar's root on the first beat, its fifth on the third.
BASS = [(G2, D3), (C3, G3), (D3, A3), (G2, D3), (C3, G3), (A2, E3), (D3, A3), (G2, D3)]

# The hourglass drum, per eighth of the bar: "deong" both heads, "kung" the low head, "deok" the
# stick on the high head, "gi" a light grace stroke.
GROOVE = {0: ("deong", 1.0), 2: ("gi", 0.35), 3: ("deok", 0.7), 5: ("kung", 0.6), 6: ("kung", 0.85),
          8: ("gi", 0.35), 9: ("deok", 0.7), 10: ("gi", 0.3), 11: ("gi", 0.4)}
FILL = {0: ("deong", 1.0), 3: ("deok", 0.7), 5: ("kung", 0.6), 6: ("deong", 0.9), 7: ("gi", 0.35),
        8: ("gi", 0.4), 9: ("deok", 0.8), 10: ("deok", 0.6), 11: ("deok", 0.75)}


def drum_sounds():
    rng = rng_for("janggu")
    kung = partial(92.0, 0.5, seconds(0.5), 1.0, attack=0.003, sweep_to=68.0, sweep_time=0.2)
    mix(kung, partial(185.0, 0.12, seconds(0.2), 0.2, attack=0.002))
    mix(kung, envelope(one_pole_lowpass(noise(rng, seconds(0.03)), 700.0), 0.001, 0.025), 0, 0.5)
    deok = envelope(bandpass(noise(rng, seconds(0.08)), 1700.0, 1.6), 0.0005, 0.045)
    mix(deok, partial(560.0, 0.06, seconds(0.08), 0.35, attack=0.0005))
    deok = one_pole_lowpass(deok, 4500.0)
    deong = list(kung)
    mix(deong, deok, 0, 0.8)
    return {"kung": kung, "deok": deok, "deong": deong, "gi": deok}


def circular(sig, length):
    """Folds everything past `length` back onto the start: what rings past the loop's end sounds
    over its beginning, as it would when the loop plays again."""
    out = sig[:length] + [0.0] * max(0, length - len(sig))
    for i in range(length, len(sig)):
        out[i % length] += sig[i]
    return out


def reverb(sig, wet=0.2):
    """A small warm room: four damped feedback combs in parallel, two all-passes in series."""
    combs = [(557, 0.80), (593, 0.79), (641, 0.78), (677, 0.77)]
    damp = 0.35
    out = [0.0] * len(sig)
    for delay, feedback in combs:
        buf = [0.0] * delay
        low = 0.0
        j = 0
        for i, x in enumerate(sig):
            y = buf[j]
            low = y * (1.0 - damp) + low * damp
            buf[j] = x + low * feedback
            j = j + 1 if j + 1 < delay else 0
            out[i] += y
    for delay in (278, 112):
        buf = [0.0] * delay
        j = 0
        for i, x in enumerate(out):
            b = buf[j]
            buf[j] = x + b * 0.5
            out[i] = b - x
            j = j + 1 if j + 1 < delay else 0
    return [d + wet * 0.25 * w for d, w in zip(sig, out)]


def music():
    rng = rng_for("music")
    tail = seconds(3.0)
    melody = silence(LOOP + tail)
    for bar, eighth, length, note in TUNE:
        start = bar * BAR + eighth * EIGHTH + int(rng.uniform(-0.006, 0.006) * RATE)
        start %= LOOP
        held = length * EIGHTH
        ring = min(held + seconds(0.5), seconds(1.8))
        vibrato = (0.22, 5.2, 0.011) if length >= 3 else None
        tone = pluck(midi(note), ring, rng, t60=1.6, bright=1800.0, vibrato=vibrato)
        mix(melody, fade_out(tone, 0.08), start, 0.9 if eighth % 3 == 0 else 0.75)
    bass = silence(LOOP + tail)
    for bar, (root, fifth) in enumerate(BASS):
        for eighth, note, gain in ((0, root, 0.8), (6, fifth, 0.55)):
            tone = pluck(midi(note), seconds(1.9), rng, t60=2.0, bright=900.0, position=0.3)
            mix(bass, fade_out(tone, 0.15), bar * BAR + eighth * EIGHTH, gain)
    drums = silence(LOOP + tail)
    sounds = drum_sounds()
    for bar in range(BARS):
        for eighth, (stroke, gain) in (FILL if bar % 4 == 3 else GROOVE).items():
            at = bar * BAR + eighth * EIGHTH + int(rng.uniform(-0.004, 0.004) * RATE)
            mix(drums, sounds[stroke], at % LOOP, gain * rng.uniform(0.9, 1.05))
    dry = circular(melody, LOOP)
    mix(dry, circular(bass, LOOP), 0, 0.55)
    mix(dry, circular(drums, LOOP), 0, 0.32)
    dry = one_pole_lowpass(one_pole_lowpass(dry, 4500.0), 4500.0)  # warm, never shrill
    wet = reverb(dry + [0.0] * seconds(2.5))
    return circular(wet, LOOP)


# ---- files ----------------------------------------------------------------------------------------

def effects():
    clips = {f"yut_throw_{i}": throw_clip(i) for i in range(1, 5)}
    clips["yut_result_nak"] = result_nak()
    clips["yut_result_do"] = result_wood([72])
    clips["yut_result_gae"] = result_wood([72, 74])
    clips["yut_result_geol"] = result_wood([72, 74, 76])
    clips["yut_result_yut"] = result_bells([67, 72, 76, 79], [72, 79])
    clips["yut_result_mo"] = result_bells([67, 72, 76, 79, 84], [72, 76, 79, 84])
    clips["piece_move"] = piece_move()
    clips["piece_carry"] = piece_carry()
    clips["piece_kill"] = piece_kill()
    clips["piece_frog"] = piece_frog()
    clips["skill_activate"] = skill_activate()
    return {name: normalise(sig, EFFECT_RMS_DB, EFFECT_PEAK_DB) for name, sig in clips.items()}


def rms_db(sig):
    return db(math.sqrt(sum(v * v for v in sig) / len(sig)))


def all_sounds():
    sounds = effects()
    mean = sum(rms_db(s) for s in sounds.values()) / len(sounds)
    sounds["bgm_newyear"] = normalise(music(), mean - MUSIC_BELOW_DB, MUSIC_PEAK_DB)
    return sounds


def encode(sig):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in sig))
    if sys.byteorder == "big":
        pcm.byteswap()
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return buffer.getvalue()


def decode(data):
    with wave.open(io.BytesIO(data), "rb") as w:
        if (w.getnchannels(), w.getsampwidth()) != (1, 2):
            raise ValueError("not 16-bit mono")
        pcm = array.array("h", w.readframes(w.getnframes()))
        rate = w.getframerate()
    if sys.byteorder == "big":
        pcm.byteswap()
    return [v / 32768.0 for v in pcm], rate


def levels(files):
    """Duration, peak and RMS of each file, and for the music the step across its seam."""
    rows = []
    for path in sorted(files):
        sig, rate = decode(path.read_bytes())
        peak = max(abs(v) for v in sig)
        row = f"{path.stem:16} {len(sig) / rate:6.2f} s  peak {db(peak):6.1f} dBFS  RMS {rms_db(sig):6.1f} dBFS"
        if path.stem.startswith("bgm_"):
            steps = max(abs(sig[i + 1] - sig[i]) for i in range(len(sig) - 1))
            row += f"  seam step {abs(sig[0] - sig[-1]):.4f} (largest step inside {steps:.4f})"
        rows.append(row)
    return rows


def main(argv):
    if any(a in ("-h", "--help") for a in argv):
        print(__doc__.strip())
        return 0
    unknown = [a for a in argv if a not in ("--check", "--levels")]
    if unknown:
        print(f"gen_sounds.py: unknown option '{unknown[0]}' (try --help)", file=sys.stderr)
        return 2
    if "--levels" in argv:
        print("\n".join(levels(OUT.glob("*.wav"))))
        return 0
    wanted = {OUT / f"{name}.wav": encode(sig) for name, sig in all_sounds().items()}
    owned = {p for p in OUT.iterdir() if p.is_file()} if OUT.exists() else set()
    stale = sorted(p for p, data in wanted.items() if not p.exists() or p.read_bytes() != data)
    extra = sorted(owned - set(wanted))
    if "--check" in argv:
        if stale or extra:
            for path in stale:
                print(f"out of date: {path.relative_to(ROOT)}", file=sys.stderr)
            for path in extra:
                print(f"not made by this tool: {path.relative_to(ROOT)}", file=sys.stderr)
            print("run tools/gen_sounds.py to regenerate", file=sys.stderr)
            return 1
        print(f"{len(wanted)} sounds up to date")
        return 0
    OUT.mkdir(parents=True, exist_ok=True)
    for path in stale:
        path.write_bytes(wanted[path])
    for path in extra:
        path.unlink()
    print(f"wrote {len(stale)} of {len(wanted)} sounds, removed {len(extra)}")
    print("\n".join(levels(wanted)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
