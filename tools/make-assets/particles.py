"""Particle effects in the usual particle property-list format, each with a small soft dot
texture beside it."""

import os

from PIL import Image, ImageDraw, ImageFilter

# name -> settings that differ from BASE.
EFFECTS = {
    "fireworkEff": dict(maxParticles=160, duration=0.6, speed=420, speedVariance=120, particleLifespan=1.2,
                        gravityy=-300, startColor=(1.0, 0.85, 0.3, 1.0), finishColor=(1.0, 0.3, 0.2, 0.0)),
    "sitEff": dict(maxParticles=60, duration=0.4, speed=160, particleLifespan=0.7,
                   startColor=(0.5, 0.85, 1.0, 1.0), finishColor=(0.2, 0.5, 1.0, 0.0)),
    "standEff": dict(maxParticles=60, duration=0.4, speed=120, particleLifespan=0.7, gravityy=200,
                     startColor=(0.9, 0.9, 0.95, 1.0), finishColor=(0.6, 0.6, 0.7, 0.0)),
    "smokeEff": dict(maxParticles=50, duration=0.8, speed=60, particleLifespan=1.5, startParticleSize=80,
                     finishParticleSize=200, gravityy=80, startColor=(0.85, 0.86, 0.9, 0.6),
                     finishColor=(0.7, 0.72, 0.76, 0.0)),
    "slotBigWinEff": dict(maxParticles=240, duration=2.0, speed=520, speedVariance=200, particleLifespan=1.6,
                          gravityy=-500, startColor=(1.0, 0.8, 0.2, 1.0), finishColor=(1.0, 0.6, 0.1, 0.0)),
    "slotMinorWinEffect": dict(maxParticles=80, duration=0.8, speed=200, particleLifespan=0.8,
                               startColor=(1.0, 0.95, 0.6, 1.0), finishColor=(1.0, 0.8, 0.3, 0.0)),
}
BASE = dict(maxParticles=100, duration=1.0, emitterType=0, angle=90, angleVariance=360, speed=200,
            speedVariance=60, particleLifespan=1.0, particleLifespanVariance=0.3, startParticleSize=24,
            startParticleSizeVariance=8, finishParticleSize=6, finishParticleSizeVariance=0, gravityx=0,
            gravityy=0, sourcePositionVariancex=10, sourcePositionVariancey=10, radialAcceleration=0,
            tangentialAcceleration=0, rotationStart=0, rotationEnd=0, blendFuncSource=770,
            blendFuncDestination=1, startColor=(1, 1, 1, 1), finishColor=(1, 1, 1, 0))
TEXTURE = "particle_dot.png"


def dot():
    img = Image.new("L", (64, 64), 0)
    ImageDraw.Draw(img).ellipse([12, 12, 51, 51], fill=255)
    img = img.filter(ImageFilter.GaussianBlur(6))
    out = Image.new("RGBA", (64, 64), (255, 255, 255, 0))
    out.putalpha(img)
    return out


def number(v):
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    return "<real>%s</real>" % ("%.4f" % v).rstrip("0").rstrip(".")


def plist(settings):
    entries = {}
    for k, v in settings.items():
        if k in ("startColor", "finishColor"):
            for part, value in zip(("Red", "Green", "Blue", "Alpha"), v):
                entries[k + part] = number(float(value))
        else:
            entries[k] = number(v)
    entries["textureFileName"] = "<string>%s</string>" % TEXTURE
    body = "".join("    <key>%s</key>\n    %s\n" % (k, entries[k]) for k in sorted(entries))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n'
            + body + "</dict>\n</plist>\n")


def build(names, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    dot().save(os.path.join(out_dir, TEXTURE), compress_level=6)
    for name in names:
        settings = dict(BASE)
        settings.update(EFFECTS.get(name.rsplit(".", 1)[0], {}))
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            f.write(plist(settings))
