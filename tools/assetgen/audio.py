"""Sound synthesis into 16-bit mono PCM and MP3 encoding with lame.

Everything is computed from formulas, so the same script gives the same samples; lame then
encodes them without dithering or randomness, which keeps the MP3 files reproducible."""

import math
import os
import struct
import subprocess
import tempfile
import wave

RATE = 32000  # an MPEG-1 rate: mono 48 kbit/s frames, small and clean enough for short tones


class Track:
    """A mono buffer of float samples that voices are added into."""

    def __init__(self, seconds):
        self.samples = [0.0] * int(seconds * RATE)

    def add_partials(self, start, partials, attack=0.004):
        """partials: (frequency Hz, amplitude, decay time constant s). Each partial starts at
        `start` seconds with a short linear attack and decays exponentially."""
        first = int(start * RATE)
        attack_n = max(1, int(attack * RATE))
        for freq, amp, tau in partials:
            if freq >= RATE / 2 * 0.9:
                continue
            step = 2 * math.pi * freq / RATE
            fall = math.exp(-1.0 / (tau * RATE))
            level = amp
            for n in range(len(self.samples) - first):
                if level < 1e-5:
                    break
                ramp = n / attack_n if n < attack_n else 1.0
                self.samples[first + n] += level * ramp * math.sin(step * n)
                if n >= attack_n:
                    level *= fall

    def fade_out(self, seconds):
        n = int(seconds * RATE)
        total = len(self.samples)
        for i in range(max(0, total - n), total):
            self.samples[i] *= (total - i) / n

    def pcm(self, peak=0.8):
        """16-bit little-endian PCM, normalised so the loudest sample sits at `peak`."""
        loudest = max(abs(s) for s in self.samples) or 1.0
        scale = peak * 32767 / loudest
        return struct.pack("<%dh" % len(self.samples),
                           *(int(round(s * scale)) for s in self.samples))


def piano_partials(freq, strength=1.0, length=1.4):
    """A struck string: slightly stretched overtones that die faster the higher they are, and a
    second string a hair out of tune for the slow beat of a real piano."""
    partials = []
    for k in range(1, 9):
        f = k * freq * math.sqrt(1 + 0.0004 * k * k)
        amp = strength * (0.6 if k == 1 else 1.0 / k ** 1.4)
        tau = length / (1 + 0.55 * (k - 1)) * (440 / freq) ** 0.3
        partials += [(f, amp * 0.55, tau), (f * 1.0009, amp * 0.45, tau * 0.9)]
    return partials


def note(name):
    """Frequency of a note such as "A4" or "C#5" (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semitone / 12)


def sung_vowel(track, start, freq, seconds, formants, vibrato_hz=5.5, vibrato_depth=0.012):
    """A synthesised singing voice: a harmonic source with a gentle roll-off shaped by vowel
    formants (centre Hz, bandwidth Hz, gain), vibrato that grows in, soft onset and release."""
    first, count = int(start * RATE), int(seconds * RATE)
    harmonics = []
    for k in range(1, int(3800 / freq) + 1):
        f = k * freq
        shape = sum(g / (1 + ((f - c) / bw) ** 2) for c, bw, g in formants)
        harmonics.append((k, shape / k ** 0.7))
    phase = 0.0
    for n in range(min(count, len(track.samples) - first)):
        t = n / RATE
        depth = vibrato_depth * min(1.0, t / 0.25)
        phase += 2 * math.pi * freq * (1 + depth * math.sin(2 * math.pi * vibrato_hz * t)) / RATE
        envelope = min(1.0, t / 0.06) * min(1.0, (seconds - t) / 0.12)
        track.samples[first + n] += envelope * sum(a * math.sin(k * phase) for k, a in harmonics)


def encode_mp3(track, bitrate_kbps=48):
    with tempfile.TemporaryDirectory() as tmp:
        source, target = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with wave.open(source, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(track.pcm())
        subprocess.run(["lame", "--quiet", "-m", "m", "--cbr", "-b", str(bitrate_kbps),
                        "--resample", str(RATE / 1000), source, target], check=True)
        with open(target, "rb") as f:
            return f.read()


def id3v24_title(title):
    """An ID3v2.4 tag holding one UTF-8 title frame."""
    def synchsafe(n):
        return bytes(((n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F))
    body = b"\x03" + title.encode("utf-8")
    frame = b"TIT2" + synchsafe(len(body)) + b"\x00\x00" + body
    return b"ID3\x04\x00\x00" + synchsafe(len(frame)) + frame
