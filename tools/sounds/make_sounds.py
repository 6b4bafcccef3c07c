#!/usr/bin/env python3
"""Makes every sound file of the game with sox: the effects, the low-latency pool sounds and the music.

Usage: tools/sounds/make_sounds.py [OUTPUT_DIR]   (default: assets/Sound beside this script's repository)
Needs sox with Ogg Vorbis support (Debian: sox, libsox-fmt-all). Output is mono, 44100 Hz, Ogg Vorbis
quality 3; every file is normalised below full scale so decoding never clips.
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile

RATE = 44100
QUALITY = 3
# Peak level of the finished files; a margin below 0 dBFS keeps Vorbis overshoot from clipping.
PEAK_DB = -1.5

A4 = 440.0
NOTE_INDEX = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(name):
    """Frequency of a note name such as "C4", "F#3" or "Bb5" (equal temperament, A4 = 440 Hz)."""
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    semis = NOTE_INDEX[letter] + shift + 12 * (int(rest) - 4)
    return A4 * 2.0 ** (semis / 12.0)


class Studio:
    """Runs sox in a scratch folder; each method writes one intermediate WAV file and returns its path."""

    def __init__(self, work):
        self.work = work
        self.count = 0

    def path(self):
        self.count += 1
        return os.path.join(self.work, f"t{self.count:05d}.wav")

    @staticmethod
    def run(*args):
        # -R: repeatable noise, so regenerating gives the same sounds.
        subprocess.run(["sox", "-R", "-V1", *map(str, args)], check=True)

    def synth(self, seconds, *tone, effects=()):
        """A synthesised tone or noise (sox synth arguments in tone) followed by further sox effects."""
        out = self.path()
        self.run("-n", "-r", RATE, "-c", 1, "-b", 32, out, "synth", seconds, *tone, *effects)
        return out

    def fx(self, src, *effects):
        out = self.path()
        self.run(src, out, *effects)
        return out

    def silence(self, seconds):
        return self.synth(seconds, "sine", 0, effects=("vol", 0))

    def concat(self, parts):
        out = self.path()
        self.run(*parts, out)
        return out

    def mix(self, parts, volumes=None):
        """Sums the parts, each placed at time 0 (shift them with at()) and scaled by volume / len(parts)
        so the sum cannot clip; the finished file is normalised anyway."""
        if len(parts) == 1:
            return parts[0]
        volumes = volumes or [1.0] * len(parts)
        args = ["-m"]
        for part, volume in zip(parts, volumes):
            args += ["-v", f"{volume / len(parts):.5f}", part]
        out = self.path()
        self.run(*args, out)
        return out

    def add(self, parts):
        """Sums the parts at full level; for parts known to fit together (cross-fades, loop folds)."""
        return self.mix(parts, [float(len(parts))] * len(parts))

    def reverb(self, src, *args, tail=0.6):
        """Reverb with room for its ring-out (sox reverb never lengthens a file by itself)."""
        return self.fx(src, "pad", 0, tail, "reverb", *args)

    def at(self, src, start):
        """The part delayed by start seconds."""
        return self.fx(src, "pad", f"{start:.4f}", 0) if start > 0 else src

    # Instruments -----------------------------------------------------------------------------------

    def bell(self, note, seconds, bright=0.35, decay="l"):
        """A struck bell: sine with quieter second and third partials, decaying to nothing (decay is the
        sox fade shape: "l" dies fast like a struck bar, "t" rings on)."""
        f = hz(note) if isinstance(note, str) else note

        def partial(mult, length):
            return self.synth(length, "sine", mult * f, effects=("fade", decay, 0.003, length, length - 0.003))

        base, over, third = partial(1, seconds), partial(2, seconds * 0.6), partial(3, seconds * 0.35)
        return self.mix([base, over, third], [1.0, bright, bright * 0.5])

    def pluck(self, note, seconds, tail=0.03):
        f = hz(note) if isinstance(note, str) else note
        return self.synth(seconds, "pluck", f, effects=("fade", "q", 0.002, seconds, tail))

    def brass(self, note, seconds, release=None):
        """A soft brass-like tone: two detuned sawtooths, low-passed, with a quick swell."""
        f = hz(note)
        a = self.synth(seconds, "sawtooth", f * 0.997)
        b = self.synth(seconds, "sawtooth", f * 1.003)
        tone = self.mix([a, b])
        return self.fx(tone, "lowpass", min(3.5 * f, 4000), "lowpass", min(5 * f, 6000),
                       "fade", "q", 0.03, seconds, release or min(0.12, seconds / 3))

    def soft(self, note, seconds, fade_in=0.01, fade_out=None):
        """A soft triangle tone (warm lead for sad or neutral figures)."""
        f = hz(note) if isinstance(note, str) else note
        fade_out = seconds / 2 if fade_out is None else fade_out
        return self.synth(seconds, "triangle", f, effects=("lowpass", 2500, "fade", "q", fade_in, seconds, fade_out))

    def sequence(self, notes, step, make):
        """Notes (or None for a rest) started every step seconds, each rendered by make(note); overlaps ring on."""
        parts = []
        for i, note in enumerate(notes):
            if note is not None:
                parts.append(self.at(make(note), i * step))
        return self.mix(parts)

    def finish(self, src, dest, peak=PEAK_DB, exact=False):
        """Normalises to the peak level and writes the Ogg Vorbis file. Unless the length is exact
        (loops, the count tick), near-silence at the end is cut off."""
        trim = () if exact else ("reverse", "silence", 1, 0.005, "-70d", "reverse")
        self.run(src, "-C", QUALITY, dest, "norm", peak, *trim)


# Effects -------------------------------------------------------------------------------------------

def tipka(s):
    # A short, soft key click: a woody tick with a breath of noise, under 60 ms.
    tick = s.synth(0.05, "sine", 1750, effects=("fade", "l", 0.001, 0.05, 0.048))
    body = s.synth(0.03, "sine", 880, effects=("fade", "l", 0.001, 0.03, 0.029))
    noise = s.synth(0.012, "whitenoise", effects=("highpass", 3000, "fade", "l", 0, 0.012, 0.011))
    return s.mix([tick, body, noise], [1.0, 0.6, 0.35]), -6


def pogodjena_rijec(s):
    # Own word found: a bright rising two-note chime.
    return s.sequence(["E5", "B5"], 0.09, lambda n: s.bell(n, 0.55)), PEAK_DB


def pogodjena_rijec_suparnik(s):
    # The opponent found a word: a duller, falling pair, clearly not the player's own chime.
    return s.sequence(["G4", "D4"], 0.13, lambda n: s.soft(n, 0.32, fade_out=0.25)), -3


def sve_pogodjeno(s):
    # All three words found: a quick major arpeggio that sparkles into a held high chord.
    run = s.sequence(["C5", "E5", "G5", "C6"], 0.08, lambda n: s.bell(n, 0.5))
    chord = s.mix([s.bell(n, 1.1, bright=0.2) for n in ("E6", "G6", "C7")])
    return s.reverb(s.mix([run, s.at(chord, 0.32)], [1.0, 0.7]), 30, 50, 60), PEAK_DB


def odbrojavanje1(s):
    # One tick of the point count; the pool repeats it, so it is exactly one count step long (0.05 s).
    # It plays at a fifth of full volume, so the file itself is full level.
    tick = s.synth(0.05, "pluck", 1568, effects=("fade", "l", 0.001, 0.05, 0.035))
    return s.fx(tick, "highpass", 400), PEAK_DB


def odbrojavanje2(s):
    # End of the count: a clear two-note ding.
    return s.mix([s.bell("C6", 0.9, decay="t"), s.bell("G6", 0.9, bright=0.2, decay="t")], [1.0, 0.6]), PEAK_DB


def partija_izgubljena(s):
    # Round lost (and the single-player time-out): three falling minor notes.
    return s.sequence(["E4", "C4", "A3"], 0.22, lambda n: s.soft(n, 0.45, fade_out=0.35)), -2


def partija_pobjeda(s):
    # Round won: a short, upbeat rising figure.
    figure = s.sequence(["G4", "C5", "E5", None, "G5"], 0.1, lambda n: s.brass(n, 0.25))
    return s.reverb(figure, 25, 50, 50), PEAK_DB


def partija_nerjeseno(s):
    # Round drawn: two level notes ending on an open fifth, neither happy nor sad.
    a = s.sequence(["D5", "D5"], 0.18, lambda n: s.soft(n, 0.16, fade_out=0.1))
    fifth = s.mix([s.soft("D5", 0.6), s.soft("A4", 0.6)])
    return s.mix([a, s.at(fifth, 0.38)]), -2


def bomba(s):
    # Explosion: a deep falling thump under a burst of noise that darkens as it dies away (about 1 s,
    # the length of the explosion animation).
    thump = s.synth(0.7, "sine", "90-30", effects=("fade", "l", 0.003, 0.7, 0.65))
    burst = s.synth(1.1, "brownnoise", effects=("lowpass", 900, "fade", "t", 0.005, 1.1, 1.05, "overdrive", 8))
    crack = s.synth(0.15, "whitenoise", effects=("lowpass", 4000, "fade", "l", 0.001, 0.15, 0.14))
    return s.reverb(s.mix([thump, burst, crack], [1.0, 1.0, 0.5]), 40, 50, 70), PEAK_DB


def zemljotres(s):
    # Earthquake rumble, played in a loop: the file ends where it begins (cross-faded) so no seam is heard.
    length, overlap = 2.0, 0.4
    total = length + overlap
    rumble = s.synth(total, "brownnoise", effects=("lowpass", 160, "lowpass", 160, "tremolo", 5.5, 45))
    growl = s.synth(total, "sine", 42, effects=("tremolo", 2.5, 60))
    raw = s.mix([rumble, growl], [1.0, 0.4])
    head = s.fx(raw, "trim", 0, overlap, "fade", "q", overlap, overlap, 0)
    body = s.fx(raw, "trim", overlap, length - overlap)
    tail = s.fx(raw, "trim", length, overlap, "fade", "q", 0, overlap, overlap)
    seam = s.add([head, tail])
    return s.concat([body, seam]), -2


def pomoc(s):
    # Hint used: a quick upward shimmer of high notes.
    notes = ["G5", "B5", "D6", "G6", "B6", "D7"]
    return s.fx(s.sequence(notes, 0.05, lambda n: s.bell(n, 0.35, bright=0.15)), "echo", 0.8, 0.7, 90, 0.3), PEAK_DB


def led(s, rng):
    # Ice: a glassy high shimmer with crackling around it.
    glass = s.mix([s.bell(f, 0.9, bright=0.1, decay="t") for f in (2637.0, 3322.0, 3951.0)])
    glass = s.fx(glass, "tremolo", 14, 40)
    cracks = []
    for _ in range(22):
        length = rng.uniform(0.004, 0.012)
        crack = s.synth(length, "whitenoise", effects=("highpass", rng.choice((2500, 3500, 5000)),
                                                         "fade", "l", 0, length, length * 0.9,
                                                         "vol", rng.uniform(0.5, 1.0)))
        cracks.append(s.at(crack, rng.uniform(0.0, 0.75)))
    # The mix divides each crack by their number; bring the crackle back up before it meets the glass.
    crackle = s.fx(s.mix(cracks), "norm", -3)
    return s.mix([glass, crackle], [0.8, 1.0]), PEAK_DB


def kupi(s):
    # Purchase: a register click followed by a bright double chime.
    click = s.synth(0.03, "whitenoise", effects=("bandpass", 2500, 800, "fade", "l", 0, 0.03, 0.028))
    chime = s.sequence(["E6", "G#6"], 0.08, lambda n: s.bell(n, 0.6, bright=0.25))
    return s.mix([click, s.at(chime, 0.05)], [0.8, 1.0]), PEAK_DB


def igra_pobjeda(s):
    # Match won: a happy fanfare, a pickup figure into a long major chord.
    lead = s.sequence(["G4", "G4", "G4", "C5", None, "E5", "G5"], 0.14, lambda n: s.brass(n, 0.2))
    chord = s.mix([s.brass(n, 1.5, release=0.7) for n in ("C5", "E5", "G5", "C6")])
    bass = s.brass("C3", 1.5, release=0.7)
    ending = s.mix([chord, bass], [1.0, 0.6])
    return s.reverb(s.mix([lead, s.at(ending, 1.0)]), 35, 50, 70), PEAK_DB


def igra_izgubljena(s):
    # Match lost: a slow, sad fall of three notes and a last one that sinks away.
    falls = s.sequence(["G4", "F#4", "F4"], 0.42, lambda n: s.soft(n, 0.4, fade_in=0.03, fade_out=0.15))
    f1, f2 = hz("E4"), hz("E4") * 0.82
    sink = s.synth(1.3, "triangle", f"{f1:.2f}-{f2:.2f}",
                   effects=("lowpass", 2000, "tremolo", 5, 25, "fade", "q", 0.03, 1.3, 0.9))
    return s.reverb(s.mix([falls, s.at(sink, 1.26)]), 30, 50, 60), -2


def osvojen_nivo(s):
    # Player level gained: a rising whoosh into a ringing arpeggio and chord.
    whoosh = s.synth(0.45, "pinknoise", effects=("sinc", "1000-6000", "fade", "q", 0.35, 0.45, 0.1))
    run = s.sequence(["C5", "G5", "C6", "E6", "G6"], 0.07, lambda n: s.bell(n, 0.6))
    chord = s.mix([s.pluck(n, 1.2, tail=0.6) for n in ("C5", "E5", "G5", "C6")])
    song = s.mix([s.at(run, 0.3), s.at(chord, 0.65)], [1.0, 0.8])
    return s.reverb(s.mix([whoosh, song], [0.5, 1.0]), 40, 50, 60), PEAK_DB


# Music ---------------------------------------------------------------------------------------------

# One chord per bar, each as (bass root, pad notes, arpeggio notes).
CHORDS = {
    "Cmaj7": ("C2", ("C3", "E3", "G3", "B3"), ("C4", "E4", "G4", "B4")),
    "Am7": ("A1", ("A2", "C3", "E3", "G3"), ("A3", "C4", "E4", "G4")),
    "Fmaj7": ("F2", ("F3", "A3", "C4", "E4"), ("F4", "A4", "C5", "E5")),
    "G6": ("G2", ("G3", "B3", "D4", "E4"), ("G4", "B4", "D5", "E5")),
    "Em7": ("E2", ("E3", "G3", "B3", "D4"), ("E4", "G4", "B4", "D5")),
    "Dm7": ("D2", ("D3", "F3", "A3", "C4"), ("D4", "F4", "A4", "C5")),
    "Gsus4": ("G2", ("G3", "C4", "D4", "F4"), ("G4", "C5", "D5", "F5")),
}
PROGRESSION = ["Cmaj7", "Am7", "Fmaj7", "G6",
               "Cmaj7", "Em7", "Fmaj7", "G6",
               "Am7", "Fmaj7", "Dm7", "Gsus4"]
# Arpeggio order inside a bar of eight eighth notes (indexes into the chord's four notes; 4 is the
# root an octave up). The second line breathes with a rest.
PATTERNS = [[0, 1, 2, 3, 4, 3, 2, 1], [0, 2, 1, 3, 2, 4, None, 3]]
# A sparse bell melody over the last eight bars: (bar, eighth, note, length in eighths).
MELODY = [(4, 0, "E5", 3), (4, 4, "G5", 4), (5, 0, "B5", 3), (5, 4, "G5", 4),
          (6, 0, "A5", 3), (6, 4, "C6", 2), (6, 6, "A5", 2), (7, 0, "B5", 6),
          (8, 0, "C6", 3), (8, 4, "E6", 4), (9, 0, "C6", 3), (9, 4, "A5", 4),
          (10, 0, "F5", 3), (10, 4, "A5", 4), (11, 0, "G5", 8)]
BPM = 84


def muzika(s):
    eighth = 60.0 / BPM / 2
    bar = 8 * eighth
    length = bar * len(PROGRESSION)

    arp, bass, pads = [], [], []
    for i, name in enumerate(PROGRESSION):
        root, pad_notes, arp_notes = CHORDS[name]
        notes = list(arp_notes) + [arp_notes[0][:-1] + str(int(arp_notes[0][-1]) + 1)]
        for step in PATTERNS[(i // 2) % 2]:
            arp.append(s.pluck(notes[step], eighth) if step is not None else s.silence(eighth))
        pad = s.mix([s.synth(bar, "sine", hz(n), effects=("fade", "q", 0.5, bar, 0.6)) for n in pad_notes])
        pads.append(s.fx(pad, "tremolo", 0.35, 20))
        half = bar / 2
        for _ in range(2):
            bass.append(s.synth(half, "triangle", hz(root), effects=("lowpass", 300, "fade", "q", 0.03, half, 0.25)))

    arp_track = s.fx(s.concat(arp), "lowpass", 3500)
    pad_track = s.fx(s.concat(pads), "lowpass", 1800)
    bass_track = s.concat(bass)
    melody = [s.at(s.bell(note, eighth * dur + 0.8, bright=0.2), (b * 8 + e) * eighth) for b, e, note, dur in MELODY]
    melody_track = s.mix(melody)

    song = s.mix([arp_track, pad_track, bass_track, melody_track], [0.55, 0.45, 0.5, 0.3])
    song = s.reverb(song, 50, 50, 80, 100, 20, tail=4)
    # Seamless loop: the ringing after the last bar is folded back onto the start of the file.
    head = s.fx(song, "trim", 0, f"{length:.4f}")
    tail = s.fx(song, "trim", f"{length:.4f}")
    return s.add([head, tail]), -3


EFFECTS = [
    ("Tipka.ogg", tipka),
    ("Odbrojavanje_Poena1.ogg", odbrojavanje1),
    ("Odbrojavanje_Poena2.ogg", odbrojavanje2),
    ("Pogodjena_Rijec.ogg", pogodjena_rijec),
    ("Pogodjena_Rijec_Suparnik.ogg", pogodjena_rijec_suparnik),
    ("Sve_Pogodjeno_1_Igrac.ogg", sve_pogodjeno),
    ("Partija_izgubljeno.ogg", partija_izgubljena),
    ("Partija_pobjeda.ogg", partija_pobjeda),
    ("Partija_nerjeseno.ogg", partija_nerjeseno),
    ("Bomba.ogg", bomba),
    ("Zemljotres.ogg", zemljotres),
    ("Pomoc.ogg", pomoc),
    ("Led.ogg", lambda s: led(s, random.Random(13))),
    ("Kupi.ogg", kupi),
    ("Igra_pobjeda.ogg", igra_pobjeda),
    ("Igra_izgubljena.ogg", igra_izgubljena),
    ("Osvojen_nivo.ogg", osvojen_nivo),
    ("Muzika.ogg", muzika),
]


# Files whose length matters: the loops and the tick the pool repeats once per count step.
EXACT_LENGTH = {"Odbrojavanje_Poena1.ogg", "Zemljotres.ogg", "Muzika.ogg"}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "Sound")
    if shutil.which("sox") is None:
        sys.exit("make_sounds: sox not found (install the 'tools' package group)")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in EFFECTS:
        with tempfile.TemporaryDirectory() as work:
            studio = Studio(work)
            src, peak = make(studio)
            studio.finish(src, os.path.join(out_dir, name), peak=peak, exact=name in EXACT_LENGTH)
        print(name)


if __name__ == "__main__":
    main()
