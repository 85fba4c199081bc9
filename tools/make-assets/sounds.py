"""Short sounds made of tones, written as MP3 (the names the client plays) through the lame
encoder. The tone data is exact, and lame turns the same samples into the same bytes."""

import math
import os
import struct
import subprocess

RATE = 22050

# name -> [(frequency Hz, seconds, wave)], played one after another; 0 Hz is a rest.
TUNES = {
    "click": [(1800, 0.03, "square")],
    "bet": [(1200, 0.05, "tri"), (1600, 0.06, "tri")],
    "check": [(700, 0.05, "square"), (0, 0.03, ""), (700, 0.05, "square")],
    "fold": [(500, 0.08, "tri"), (330, 0.12, "tri")],
    "allin": [(523, 0.08, "square"), (659, 0.08, "square"), (784, 0.08, "square"), (1046, 0.2, "square")],
    "dealcard": [(0, 0.01, ""), (2600, 0.04, "noise")],
    "revealCard": [(2000, 0.05, "noise"), (1320, 0.08, "tri")],
    "pot": [(988, 0.06, "sine"), (1318, 0.12, "sine")],
    "win": [(523, 0.1, "tri"), (659, 0.1, "tri"), (784, 0.1, "tri"), (1046, 0.3, "tri")],
    "myturn": [(880, 0.1, "sine"), (0, 0.05, ""), (880, 0.1, "sine")],
    "timeout": [(440, 0.12, "square"), (0, 0.06, ""), (440, 0.12, "square"), (0, 0.06, ""), (330, 0.2, "square")],
    "emoticon": [(1318, 0.05, "sine"), (1568, 0.07, "sine")],
    "joinleftroom": [(660, 0.08, "sine"), (990, 0.1, "sine")],
    "jackpot": [(784, 0.1, "square"), (988, 0.1, "square"), (1175, 0.1, "square"), (1568, 0.4, "square")],
    "prejackpot": [(392, 0.15, "tri"), (523, 0.15, "tri"), (659, 0.3, "tri")],
    "jackpotWon": [(523, 0.1, "square"), (784, 0.1, "square"), (1046, 0.1, "square"), (784, 0.1, "square"),
                   (1046, 0.4, "square")],
    "bravo": [(659, 0.12, "tri"), (784, 0.12, "tri"), (1046, 0.35, "tri")],
    "changelines": [(1046, 0.04, "square")],
    "spin": [(300, 0.05, "tri"), (600, 0.1, "tri")],
    "spinning": [(220, 0.06, "square"), (0, 0.02, ""), (247, 0.06, "square"), (0, 0.02, "")] * 4,
    "stopspinning": [(880, 0.04, "square"), (440, 0.08, "tri")],
    "slotbigwin": [(523, 0.08, "square"), (659, 0.08, "square"), (784, 0.08, "square"),
                   (1046, 0.08, "square"), (1318, 0.4, "square")],
    "firework1": [(0, 0.02, ""), (1200, 0.3, "noise")],
    "firework2": [(0, 0.05, ""), (800, 0.4, "noise")],
    "smoke": [(400, 0.5, "noise")],
}
DEFAULT = [(1000, 0.08, "sine")]


class Noise:
    """A fixed-seed generator, so noisy sounds are the same every run."""

    def __init__(self):
        self.state = 0x2545F491

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def samples(tune):
    noise = Noise()
    out = []
    for freq, secs, wave in tune:
        n = int(RATE * secs)
        for i in range(n):
            t = i / RATE
            env = min(1.0, i / (RATE * 0.005)) * (1.0 - i / n) ** 1.5  # quick attack, falling tail
            if freq == 0:
                v = 0.0
            elif wave == "sine":
                v = math.sin(2 * math.pi * freq * t)
            elif wave == "square":
                v = 0.6 if math.sin(2 * math.pi * freq * t) >= 0 else -0.6
            elif wave == "tri":
                p = (freq * t) % 1.0
                v = 4 * p - 1 if p < 0.5 else 3 - 4 * p
            else:
                v = noise.next() * 0.8
            out.append(int(max(-1.0, min(1.0, v * env * 0.7)) * 32767))
    out += [0] * int(RATE * 0.02)
    return out


def wav(data):
    body = struct.pack("<%dh" % len(data), *data)
    return (b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(body)) + body)


def build(names, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        stem, ext = name.rsplit(".", 1)
        data = wav(samples(TUNES.get(stem, DEFAULT)))
        path = os.path.join(out_dir, name)
        if ext == "wav":
            with open(path, "wb") as f:
                f.write(data)
            continue
        if ext != "mp3":
            raise SystemExit("make-assets: sound %s: only .mp3 and .wav are made" % name)
        try:
            subprocess.run(["lame", "--quiet", "--nohist", "-m", "m", "-b", "64", "-", path], input=data,
                           check=True)
        except FileNotFoundError:
            raise SystemExit("make-assets: the lame encoder is missing (tools/install-deps installs it)")
