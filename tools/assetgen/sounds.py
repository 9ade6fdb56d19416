"""The four reminder tones: a bell, a sung phrase and two piano phrases, all synthesised."""

from .audio import Track, encode_mp3, id3v24_title, note, piano_partials, sung_vowel

# A bell's partials relative to its strike note: hum, prime, minor third, fifth, nominal and
# the upper partials, each with its level and how long it rings.
BELL_PARTIALS = [(0.5, 0.35, 1.6), (1.0, 0.8, 1.1), (1.2, 0.45, 0.8), (1.5, 0.3, 0.7),
                 (2.0, 0.5, 0.6), (2.52, 0.25, 0.35), (3.0, 0.2, 0.3), (4.07, 0.12, 0.2),
                 (5.33, 0.08, 0.12)]

AH_FORMANTS = [(800, 90, 1.0), (1150, 100, 0.55), (2900, 160, 0.22)]


def bell():
    """Two strikes of a small bell, the second softer: about 2.6 s."""
    track = Track(2.6)
    base = note("E5")
    for start, strength in ((0.0, 1.0), (0.8, 0.7)):
        track.add_partials(start, [(base * r, a * strength, tau) for r, a, tau in BELL_PARTIALS],
                           attack=0.002)
    track.fade_out(0.3)
    return id3v24_title("Tovik bell") + encode_mp3(track)


def voice():
    """A synthesised voice singing "ah" on three rising notes: about 1.9 s."""
    track = Track(1.9)
    for start, name, seconds in ((0.02, "C5", 0.3), (0.36, "E5", 0.3), (0.7, "G5", 1.1)):
        sung_vowel(track, start, note(name), seconds, AH_FORMANTS)
    return id3v24_title("Tovik voice") + encode_mp3(track)


def piano1():
    """A rising C major arpeggio: about 2.2 s."""
    track = Track(2.2)
    for i, name in enumerate(("C5", "E5", "G5", "C6")):
        track.add_partials(0.18 * i, piano_partials(note(name), 1.0 if i < 3 else 1.2))
    track.fade_out(0.35)
    return id3v24_title("Tovik piano 1") + encode_mp3(track)


def piano2():
    """Three soft notes and a resolving chord: about 3 s. Bare MPEG frames, no tag."""
    track = Track(3.0)
    for start, name in ((0.0, "G4"), (0.25, "C5"), (0.5, "E5")):
        track.add_partials(start, piano_partials(note(name), 0.8))
    for name in ("C5", "E5", "G5", "C6"):
        track.add_partials(0.95, piano_partials(note(name), 0.7, length=1.8))
    track.fade_out(0.4)
    return encode_mp3(track)
