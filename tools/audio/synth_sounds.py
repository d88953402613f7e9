#!/usr/bin/env python3
"""Makes the game's sound effects and music loops as 16-bit mono WAV files.

Everything is synthesised from a fixed seed, so running it again gives the same files.
Usage: synth_sounds.py OUTPUT_DIR
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
rng = random.Random(20270101)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq_from, freq_to, seconds, shape="sine", attack=0.005, decay=None, volume=1.0):
    """A tone gliding from one pitch to another, with an attack and an exponential decay."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq_from + (freq_to - freq_from) * (i / max(1, n - 1))
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "saw":
            v = 2 * ((phase / (2 * math.pi)) % 1.0) - 1
        else:  # triangle
            v = 2 * abs(2 * ((phase / (2 * math.pi)) % 1.0) - 1) - 1
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        else:
            env *= min(1.0, (seconds - t) / 0.01)
        out.append(v * env * volume)
    return out


def noise(seconds, colour="white", attack=0.002, decay=None, volume=1.0, cutoff=0.2):
    """Noise through a one-pole low-pass (cutoff 0..1); 'high' keeps what the low-pass removes."""
    n = int(seconds * RATE)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        w = rng.uniform(-1, 1)
        low += cutoff * (w - low)
        v = w if colour == "white" else (low if colour == "low" else w - low)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        else:
            env *= min(1.0, (seconds - t) / 0.02)
        out.append(v * env * volume)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def place(track, at_seconds, sound):
    start = int(at_seconds * RATE)
    if len(track) < start + len(sound):
        track.extend([0.0] * (start + len(sound) - len(track)))
    for i, v in enumerate(sound):
        track[start + i] += v
    return track


def write(path, samples, peak=0.85):
    top = max(1e-9, max(abs(v) for v in samples))
    scale = peak / top
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v * scale)) * 32767)) for v in samples))


def note(name):
    """Frequency of a note such as 'A3' or 'C#4'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    key, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[key] + 12 * (octave - 4)) / 12)


def music(bars, chords, tempo, arpeggio_shape, pad_volume, bass_volume, lead_volume, hiss):
    """A looping piece: a soft pad per chord, a bass note on each beat and an arpeggio above."""
    beat = 60.0 / tempo
    track = silence(bars * 4 * beat)
    for bar in range(bars):
        chord = chords[bar % len(chords)]
        start = bar * 4 * beat
        for name in chord:
            place(track, start, tone(note(name), note(name), 4 * beat, "triangle", attack=0.4, volume=pad_volume))
        root = note(chord[0]) / 2
        for b in range(4):
            place(track, start + b * beat, tone(root, root, beat * 0.9, "sine", attack=0.01, decay=0.35, volume=bass_volume))
        for step in range(8):
            name = chord[(step * 2 + bar) % len(chord)]
            f = note(name) * 2
            place(track, start + step * beat / 2, tone(f, f, beat / 2, arpeggio_shape, attack=0.005, decay=0.18, volume=lead_volume))
    if hiss:
        track = mix(track, noise(len(track) / RATE, "low", volume=hiss, cutoff=0.05))
    # Cross-fade the tail into the head so the loop has no click.
    fade = int(0.05 * RATE)
    for i in range(fade):
        a = i / fade
        track[i] = track[i] * a + track[len(track) - fade + i] * (1 - a)
    return track[: len(track) - fade]


def street_traffic(seconds=8.0, seed=136):
    """Cars passing the shop now and then over a far-off hum: a loop that starts where it ends.
    It draws from its own random numbers, so the other sounds stay as they are."""
    own = random.Random(seed)
    n = int(seconds * RATE)
    hum, low = [], 0.0
    for i in range(n):
        low += 0.02 * (own.uniform(-1, 1) - low)
        hum.append(low * 2.0)
    out = hum[:]
    # Each pass: tyre roar and an engine note that rises and falls as the car comes and goes.
    for centre, pitch, length in ((2.0, 58, 3.2), (5.6, 72, 2.6)):
        roar = 0.0
        phase = 0.0
        for i in range(int(length * RATE)):
            t = i / RATE
            x = (t - length / 2) / (length / 2)  # -1 .. 1 across the pass
            env = math.exp(-4.0 * x * x)
            f = pitch * (1.12 if x < 0 else 0.9)
            phase += 2 * math.pi * f / RATE
            roar += 0.08 * (own.uniform(-1, 1) - roar)
            engine = 0.5 * math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
            j = (int((centre - length / 2) * RATE) + i) % n
            out[j] += env * (1.6 * roar + 0.35 * engine)
    return out


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)

    sounds = {
        "pop_up": tone(600, 1300, 0.09, "sine", decay=0.05),
        "pop_back": tone(1100, 500, 0.09, "sine", decay=0.05),
        "gem": mix(tone(1568, 1568, 0.5, "sine", decay=0.15), place(silence(0.08), 0.08, tone(2093, 2093, 0.45, "sine", decay=0.15))),
        "energy": tone(200, 900, 0.35, "saw", attack=0.02, volume=0.5),
        "coins": mix(tone(1319, 1319, 0.5, "square", decay=0.06, volume=0.4),
                     place(silence(0.07), 0.07, tone(1760, 1760, 0.5, "square", decay=0.1, volume=0.4))),
        "fridge_open": mix(tone(120, 90, 0.12, "sine", decay=0.05), place(silence(0.05), 0.05, noise(0.45, "low", volume=0.6, cutoff=0.08))),
        "fridge_close": mix(tone(90, 60, 0.2, "sine", decay=0.06), noise(0.12, "low", decay=0.04, volume=0.8, cutoff=0.1)),
        # Nine tremolo cycles in three seconds, so the loop starts and ends on the same phase.
        "fried_loop": [v * (0.7 + 0.3 * math.sin(i / RATE * 2 * math.pi * 3)) for i, v in enumerate(noise(3.0, "high", attack=0, volume=0.5, cutoff=0.3))],
        "grill_switch": mix(tone(2500, 2500, 0.015, "square", attack=0, volume=0.6), place(silence(0.05), 0.05, tone(1800, 1800, 0.012, "square", attack=0, volume=0.4))),
        "bell": mix(tone(2093, 2093, 1.4, "sine", decay=0.4), tone(2637, 2637, 1.4, "sine", decay=0.3, volume=0.6), tone(4186, 4186, 0.6, "sine", decay=0.1, volume=0.2)),
        "pick": noise(0.16, "high", attack=0.03, volume=0.5, cutoff=0.5),
        "place": mix(tone(320, 140, 0.12, "sine", decay=0.04), noise(0.05, "low", decay=0.02, volume=0.3)),
        "footstep": mix(noise(0.14, "low", decay=0.03, cutoff=0.06), tone(70, 50, 0.1, "sine", decay=0.03, volume=0.5)),
    }
    for name, samples in sounds.items():
        write(out / f"{name}.wav", samples)

    menu = music(bars=8, chords=[["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"], ["G3", "B3", "D4"]],
                 tempo=84, arpeggio_shape="triangle", pad_volume=0.12, bass_volume=0.35, lead_volume=0.18, hiss=0)
    write(out / "music_menu.wav", menu, peak=0.6)
    shift = music(bars=8, chords=[["D3", "F3", "A3"], ["A#2", "D3", "F3"], ["G2", "A#2", "D3"], ["A2", "C#3", "E3"]],
                  tempo=70, arpeggio_shape="sine", pad_volume=0.16, bass_volume=0.3, lead_volume=0.12, hiss=0.04)
    write(out / "music_shift.wav", shift, peak=0.5)
    write(out / "street_traffic.wav", street_traffic(), peak=0.7)

    # Made last, so the clips above keep drawing the same noise.
    shot = mix(noise(0.35, "white", attack=0.001, decay=0.06, volume=0.9),
               tone(140, 45, 0.3, "sine", attack=0.001, decay=0.08, volume=0.8))
    write(out / "gun_shot.wav", shot)


if __name__ == "__main__":
    main()
