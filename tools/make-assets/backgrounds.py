"""Full-screen backgrounds, one JPEG per density (too large for an atlas; the client finds them as
files after the frame cache). Each is a soft vertical gradient with a vignette, in the palette."""

import os

from PIL import Image, ImageDraw, ImageFilter

import palette as P

SIZE = (2560, 1440)  # design units: covers a 16:9 screen; the launch centres it, 4:3 shows its middle

LOOKS = {
    "bg_login": (P.NAVY_LIGHT, P.NAVY_DARK, None),
    "bg_lobby": (P.NAVY, P.NAVY_DARK, None),
    "bg_roomlist": (P.NAVY_LIGHT, P.NAVY, None),
    "bg_payment": (P.NAVY, P.NAVY_DARK, None),
    "bg_poker": (P.FELT, P.FELT_DARK, P.NAVY_DARK),
    "bg_poker_jackpot": (P.RED_DARK, P.NAVY_DARK, P.NAVY_DARK),
    "bg_slot": (P.PURPLE, P.NAVY_DARK, None),
}
TABLE_TINTS = [P.FELT, P.BLUE_DARK, P.RED_DARK, P.PURPLE]


def look(stem):
    if stem in LOOKS:
        return LOOKS[stem]
    if stem.startswith("bg_table_") and stem[9:].isdigit():
        tint = TABLE_TINTS[int(stem[9:]) % len(TABLE_TINTS)]
        return (tint, P.darker(tint, 0.45), P.NAVY_DARK)
    return (P.NAVY, P.NAVY_DARK, None)


def small(stem):
    """The picture at 480 x 360; every density is a smooth enlargement of it."""
    top, bottom, rim = look(stem)
    w, h = 480, 360
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / (h - 1)
        d.line([(0, y), (w, y)], fill=tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)))
    if rim:  # a table: a lighter oval of felt in the middle
        d.ellipse([40, 50, w - 40, h - 50], fill=tuple(min(255, int(v * 1.15)) for v in top[:3]))
    vignette = Image.new("L", (w, h), 0)
    ImageDraw.Draw(vignette).ellipse([-60, -60, w + 60, h + 60], fill=255)
    vignette = vignette.filter(ImageFilter.GaussianBlur(40))
    return Image.composite(img, Image.new("RGB", (w, h), P.NAVY_DARK[:3]), vignette)


def build(name, densities, out_dir):
    stem = name.rsplit(".", 1)[0]
    base = small(stem)
    for folder, scale in densities:
        size = (round(SIZE[0] * scale), round(SIZE[1] * scale))
        d = os.path.join(out_dir, folder)
        os.makedirs(d, exist_ok=True)
        base.resize(size, Image.BICUBIC).save(os.path.join(d, name), quality=88, optimize=False)
