"""Player pictures for the "avt" folder: flat head-and-shoulders portraits, each its own mix of
background, skin, hair and shirt, so bots at one table are told apart. Files, not frames, because
the client loads an avatar by its picture name like a downloaded one."""

import os

from PIL import Image, ImageChops, ImageDraw

import paint
import palette as P

SIZE = 256  # pixels; an avatar is shown at about 160 units and the file serves every density
SKINS = [(247, 214, 186, 255), (233, 190, 150, 255), (198, 150, 110, 255), (150, 104, 72, 255)]
HAIRS = [P.INK, (92, 58, 30, 255), (150, 96, 40, 255), (214, 170, 80, 255), P.GREY_DARK]
SHIRTS = [P.BLUE, P.RED, P.GREEN, P.PURPLE, P.ORANGE, P.NAVY_LIGHT, P.YELLOW_DARK]
BACKS = [P.lighter(c, 0.55) for c in (P.BLUE, P.GREEN, P.PURPLE, P.ORANGE, P.RED, P.YELLOW)]


def portrait(i):
    skin, hair = SKINS[i % len(SKINS)], HAIRS[(i // 2) % len(HAIRS)]
    shirt, back = SHIRTS[(i * 3) % len(SHIRTS)], BACKS[(i * 5) % len(BACKS)]
    long_hair = i % 3 == 1

    def paint_it(c):
        w = c.w
        c.rrect(0, 0, w, w, w * 0.18, back)
        if long_hair:
            c.rrect(w * 0.27, w * 0.2, w * 0.73, w * 0.74, w * 0.2, hair)
        c.ellipse(w * 0.16, w * 0.68, w * 0.84, w * 1.3, shirt)
        c.rrect(w * 0.43, w * 0.58, w * 0.57, w * 0.74, w * 0.04, skin)
        c.ellipse(w * 0.31, w * 0.24, w * 0.69, w * 0.66, skin)
        c.draw.chord(c.box(w * 0.29, w * 0.17, w * 0.71, w * 0.55), 180, 360, fill=hair)
        for x in (0.42, 0.58):
            c.ellipse(w * (x - 0.025), w * 0.43, w * (x + 0.025), w * 0.48, P.INK)
        c.draw.arc(c.box(w * 0.43, w * 0.47, w * 0.57, w * 0.58), 20, 160, fill=P.darker(skin, 0.6),
                   width=max(1, c.px(w * 0.012)))
        # The picture is cut to its rounded square, so it sits cleanly on any frame.
        c.img.putalpha(mask(c))

    return paint_it


def mask(c):
    m = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, c.img.size[0] - 1, c.img.size[1] - 1],
                                        radius=c.px(c.w * 0.18), fill=255)
    return ImageChops.multiply(c.img.getchannel("A"), m)


def build(names, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for i, name in enumerate(names):
        img = paint.render(portrait(i), SIZE, SIZE, 1, 2)
        img.save(os.path.join(out_dir, name), compress_level=6)
