"""Icons: chips and coins, avatars, digits, emoticons, slot symbols, jackpot and effect pieces."""

import math
import re

from PIL import Image, ImageChops, ImageDraw

import palette as P
import widgets
from paint import SANS, SANS_BOLD


def chip(colour, label=None):
    def paint(c):
        w, h = c.w, c.h
        c.ellipse(0, 0, w, h, P.darker(colour, 0.6))
        c.ellipse(w * 0.04, h * 0.04, w * 0.96, h * 0.96, colour)
        for i in range(6):  # the edge stripes of a casino chip
            a = i * math.pi / 3
            x, y = w / 2 + math.cos(a) * w * 0.4, h / 2 + math.sin(a) * h * 0.4
            c.ellipse(x - w * 0.07, y - h * 0.07, x + w * 0.07, y + h * 0.07, P.CREAM)
        c.ellipse(w * 0.24, h * 0.24, w * 0.76, h * 0.76, P.CREAM)
        c.ellipse(w * 0.29, h * 0.29, w * 0.71, h * 0.71, colour)
        if label:
            c.fit_text(w / 2, h / 2, label, h * 0.2, w * 0.38, P.WHITE, SANS_BOLD)
    return paint


# The free-chip items of the shop hub: invite, share, rate, gift code, video, daily gift.
FREE_CHIP_MARKS = ["\u263a+", "\u21aa", "\u2605", "#", "\u25b6", "\u2709"]
FREE_CHIP_COLOURS = [P.BLUE, P.GREEN, P.PURPLE, P.GREY_DARK, P.RED, P.ORANGE]


def free_chip_item(i):
    colour = FREE_CHIP_COLOURS[i % len(FREE_CHIP_COLOURS)]
    mark = FREE_CHIP_MARKS[i % len(FREE_CHIP_MARKS)]

    def emblem(c, cx, cy, r):
        c.ellipse(cx - r, cy - r, cx + r, cy + r, P.GOLD_DARK)
        c.ellipse(cx - r + 4, cy - r + 4, cx + r - 4, cy + r - 4, P.GOLD)
        c.fit_text(cx, cy, mark, r * 1.1, r * 1.5, P.INK, SANS_BOLD)

    def paint(c):
        widgets.shop_card(colour, emblem)(c)
        c.fit_text(c.w / 2, 50, "FREE", 44, c.w * 0.6, P.GOLD, SANS_BOLD, 2, P.LETTER_EDGE)
    return paint


def charge_glow(colour):
    """A soft halo with eight tapered rays, so that its turning shows."""
    def paint(c):
        w, h = c.w, c.h
        widgets.glow(P.alpha(colour, 150))(c)
        for i in range(8):
            a = i * math.pi / 4
            tip = (w / 2 + math.cos(a) * w * 0.49, h / 2 + math.sin(a) * h * 0.49)
            left = (w / 2 + math.cos(a + 0.16) * w * 0.2, h / 2 + math.sin(a + 0.16) * h * 0.2)
            right = (w / 2 + math.cos(a - 0.16) * w * 0.2, h / 2 + math.sin(a - 0.16) * h * 0.2)
            c.poly([left, tip, right], P.alpha(P.lighter(colour, 0.4), 170 if i % 2 == 0 else 110))
    return paint


def coin(c):
    w, h = c.w, c.h
    c.ellipse(0, 0, w, h, P.GOLD_DARK)
    c.ellipse(w * 0.08, h * 0.08, w * 0.92, h * 0.92, P.GOLD)
    c.ellipse(w * 0.18, h * 0.18, w * 0.82, h * 0.82, None, P.GOLD_DARK, w * 0.03)
    c.text(w / 2, h / 2, "$", h * 0.5, P.GOLD_DARK, SANS_BOLD)


def coin_stack(mask):
    def paint(c):
        w, h = c.w, c.h
        for i in range(4):
            y = h - (i + 1) * h * 0.2
            fill = P.WHITE if mask else P.GOLD
            c.ellipse(w * 0.1, y - h * 0.12, w * 0.9, y + h * 0.12, fill if mask else P.GOLD_DARK)
            c.ellipse(w * 0.1, y - h * 0.16, w * 0.9, y + h * 0.08, fill)
    return paint


def badge(symbol, fill, ink=P.WHITE, size=0.55, path=SANS_BOLD, ring=None):
    def paint(c):
        c.ellipse(0, 0, c.w, c.h, ring or P.darker(fill, 0.6))
        c.ellipse(c.w * 0.07, c.h * 0.07, c.w * 0.93, c.h * 0.93, fill)
        if symbol:
            c.fit_text(c.w / 2, c.h / 2, symbol, c.h * size, c.w * 0.72, ink, path)
    return paint


def glyph(symbol, ink, size=0.8, path=SANS, outline=None):
    def paint(c):
        c.text(c.w / 2, c.h / 2, symbol, c.h * size, ink, path, 2 if outline else 0, outline)
    return paint


def avatar(c):
    w, h = c.w, c.h
    c.ellipse(0, 0, w, h, P.NAVY_LIGHT)
    c.ellipse(w * 0.33, h * 0.18, w * 0.67, h * 0.52, P.lighter(P.NAVY_LIGHT, 0.5))
    c.ellipse(w * 0.18, h * 0.56, w * 0.82, h * 1.1, P.lighter(P.NAVY_LIGHT, 0.5))
    c.img.putalpha(circle_alpha(c))


def circle_alpha(c):
    """The picture's alpha cut to the inscribed circle."""
    mask = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(mask).ellipse([0, 0, c.img.size[0] - 1, c.img.size[1] - 1], fill=255)
    return ImageChops.multiply(c.img.getchannel("A"), mask)


def ring(colour, width):
    def paint(c):
        c.ellipse(0, 0, c.w, c.h, None, colour, width)
    return paint


def digit(ch, big):
    def paint(c):
        ink = P.GOLD if big else P.WHITE
        c.text(c.w / 2, c.h / 2, ch, c.h * 0.9, ink, SANS_BOLD, 3 if big else 2, P.darker(P.GOLD_DARK, 0.5))
    return paint


def star(fill, points=5, inner=0.45):
    def paint(c):
        pts = []
        for i in range(points * 2):
            r = 0.5 if i % 2 == 0 else 0.5 * inner
            a = -math.pi / 2 + i * math.pi / points
            pts.append((c.w * (0.5 + r * math.cos(a)), c.h * (0.5 + r * math.sin(a))))
        c.poly(pts, fill)
    return paint


def burst(step):
    def paint(c):
        n = 12
        for i in range(n):
            a = (i + step / 3.0) * 2 * math.pi / n
            c.poly([(c.w / 2, c.h / 2), (c.w * (0.5 + 0.5 * math.cos(a - 0.08)), c.h * (0.5 + 0.5 * math.sin(a - 0.08))),
                    (c.w * (0.5 + 0.5 * math.cos(a + 0.08)), c.h * (0.5 + 0.5 * math.sin(a + 0.08)))],
                   P.alpha(P.GOLD, 150))
        star(P.lighter(P.GOLD, 0.3), 5)(_inset(c, 0.3))
    return paint


class _inset:
    """A view of a canvas shrunk around its centre, so a painter can draw a smaller copy."""

    def __init__(self, c, margin):
        self.c, self.m = c, margin
        self.w, self.h = c.w * (1 - 2 * margin), c.h * (1 - 2 * margin)

    def poly(self, pts, fill, outline=None):
        ox, oy = self.c.w * self.m, self.c.h * self.m
        self.c.poly([(x + ox, y + oy) for x, y in pts], fill, outline)


FACES = ["smile", "laugh", "wink", "love", "cool", "sad", "cry", "angry", "shock", "sleep", "kiss", "tongue",
         "think", "sweat", "dizzy", "money", "party", "devil", "angel", "sick", "shy", "proud", "scared",
         "bored", "yay"]


# An emoticon is about as large as an avatar over a seat; it is drawn on a 96-unit face scaled up.
EMO = 160


def emoticon(index, frame):
    kind = FACES[(index - 1) % len(FACES)]
    bob = [0, -3, 0, 3][frame % 4]

    def paint(c):
        w, h, s = c.w, c.h, c.s
        c.w, c.h, c.s = 96, 96, s * w / 96
        face(c)
        c.w, c.h, c.s = w, h, s

    def face(c):
        w, h = c.w, c.h
        c.ellipse(4, 4 + bob, w - 4, h - 4 + bob, P.darker(P.YELLOW, 0.75))
        c.ellipse(8, 8 + bob, w - 8, h - 8 + bob, P.YELLOW if kind not in ("angry", "devil") else P.ORANGE)
        ey = h * 0.4 + bob
        blink = frame == 2 and kind in ("smile", "wink", "cool", "proud")
        for side, x in ((0, w * 0.36), (1, w * 0.64)):
            if kind in ("laugh", "yay", "sleep", "bored") or blink or (kind == "wink" and side == 1):
                c.line([(x - 8, ey), (x + 8, ey)], P.INK, 4)
            elif kind == "love":
                c.text(x, ey, "\u2665", 24, P.RED, SANS)
            elif kind == "money":
                c.text(x, ey, "$", 24, P.GREEN_DARK, SANS_BOLD)
            elif kind == "cool":
                c.rrect(x - 13, ey - 7, x + 13, ey + 7, 4, P.INK)
            elif kind == "dizzy":
                c.text(x, ey, "@", 20, P.INK, SANS_BOLD)
            else:
                c.ellipse(x - 6, ey - 8, x + 6, ey + 8, P.INK)
        my = h * 0.68 + bob
        if kind in ("sad", "cry", "scared", "sick", "bored"):
            c.line([(w * 0.36, my + 6), (w * 0.5, my - 4), (w * 0.64, my + 6)], P.INK, 4)
        elif kind in ("shock", "kiss"):
            c.ellipse(w * 0.44, my - 8, w * 0.56, my + 8, P.INK if kind == "shock" else P.RED)
        elif kind == "angry":
            c.line([(w * 0.36, my), (w * 0.64, my)], P.INK, 5)
            c.line([(w * 0.26, ey - 18), (w * 0.44, ey - 10)], P.INK, 4)
            c.line([(w * 0.74, ey - 18), (w * 0.56, ey - 10)], P.INK, 4)
        else:
            open_mouth = kind in ("laugh", "yay", "party", "tongue") and frame % 2 == 0
            c.draw.chord(c.box(w * 0.32, my - 14, w * 0.68, my + (16 if open_mouth else 10)), 0, 180,
                         fill=P.RED_DARK if open_mouth else P.INK)
        if kind == "cry":
            c.ellipse(w * 0.3, ey + 6 + frame * 3, w * 0.38, ey + 20 + frame * 3, P.BLUE)
        if kind == "sweat":
            c.ellipse(w * 0.74, h * 0.18 + frame * 2, w * 0.84, h * 0.32 + frame * 2, P.BLUE)
        if kind == "sleep":
            c.text(w * 0.8, h * 0.2 - frame * 3, "z", 22, P.BLUE_DARK, SANS_BOLD)
        if kind == "angel":
            c.ellipse(w * 0.3, 0, w * 0.7, 12, None, P.GOLD, 4)
        if kind == "devil":
            c.poly([(w * 0.2, h * 0.2), (w * 0.28, 0), (w * 0.36, h * 0.14)], P.RED)
            c.poly([(w * 0.8, h * 0.2), (w * 0.72, 0), (w * 0.64, h * 0.14)], P.RED)
        if kind == "shy":
            c.ellipse(w * 0.2, my - 16, w * 0.32, my - 6, P.alpha(P.RED, 120))
            c.ellipse(w * 0.68, my - 16, w * 0.8, my - 6, P.alpha(P.RED, 120))
    return paint


SLOT_SYMBOLS = [("7", P.RED), ("BAR", P.INK), ("\u2605", P.GOLD), ("\u2666", P.BLUE), ("\u2665", P.RED),
                ("\u2663", P.GREEN_DARK), ("\u2660", P.INK), ("A", P.PURPLE), ("K", P.BLUE_DARK),
                ("Q", P.GREEN_DARK), ("J", P.ORANGE), ("$", P.GREEN), ("\u266a", P.PURPLE),
                ("BONUS", P.BLUE), ("WILD", P.RED_DARK)]  # 14 is the wild


def slot_symbol(i):
    sym, ink = SLOT_SYMBOLS[i % len(SLOT_SYMBOLS)]

    def paint(c):
        # As large as a reel cell, the tile inset so neighbouring cells keep a gap.
        c.rrect(8, 6, c.w - 8, c.h - 6, 22, P.CREAM, P.PAPER_EDGE, 3)
        c.fit_text(c.w / 2, c.h / 2, sym, c.h * (0.66 if len(sym) == 1 else 0.34), c.w * 0.7, ink,
                   SANS_BOLD if len(sym) > 1 or sym.isalnum() else SANS, 2, P.darker(ink, 0.5))
    return paint


def slot_line(colour, kind):
    def paint(c):
        w, h = c.w, c.h
        if kind == "horizontal":
            c.rrect(0, h / 2 - 5, w, h / 2 + 5, 5, colour)
        elif kind == "slash_0":
            c.line([(8, 8), (w - 8, h - 8)], colour, 10)
        elif kind == "slash_1":
            c.line([(8, h - 8), (w - 8, 8)], colour, 10)
        else:
            c.ellipse(0, 0, w, h, colour)
            c.text(w / 2, h / 2, kind, h * 0.5, P.WHITE, SANS_BOLD)
    return paint


def bulbs(on):
    def paint(c):
        n = 12
        c.rrect(0, 0, c.w, c.h, c.h / 2, None, P.GOLD_DARK, 4)
        for i in range(n):
            x = c.w * (i + 0.5) / n
            lit = (i % 2 == 0) == on
            for y in (10, c.h - 10):
                c.ellipse(x - 6, y - 6, x + 6, y + 6, P.lighter(P.GOLD, 0.5) if lit else P.GOLD_DARK)
    return paint


def title_plate(text, fill):
    def paint(c):
        c.rrect(0, 0, c.w, c.h, c.h / 3, P.GOLD_DARK)
        c.vgradient(4, 4, c.w - 4, c.h - 4, P.lighter(fill, 0.3), fill, c.h / 3 - 4)
        c.fit_text(c.w / 2, c.h / 2, text, c.h * 0.5, c.w * 0.86, P.GOLD, SANS_BOLD, 3, P.NAVY_DARK)
    return paint


def flag_vn(c):
    c.rrect(0, 0, c.w, c.h, 6, P.RED)
    star(P.YELLOW)(_inset(c, 0.22))


def gift(day):
    def paint(c):
        w, h = c.w, c.h
        c.rrect(w * 0.1, h * 0.36, w * 0.9, h * 0.95, 8, P.RED)
        c.rrect(w * 0.04, h * 0.24, w * 0.96, h * 0.4, 6, P.RED_DARK)
        c.rrect(w * 0.44, h * 0.24, w * 0.56, h * 0.95, 0, P.GOLD)
        c.ellipse(w * 0.26, h * 0.04, w * 0.5, h * 0.26, None, P.GOLD, 6)
        c.ellipse(w * 0.5, h * 0.04, w * 0.74, h * 0.26, None, P.GOLD, 6)
        c.text(w * 0.5, h * 0.66, str(day), h * 0.26, P.WHITE, SANS_BOLD, 2, P.RED_DARK)
    return paint


def meteor(colour):
    def paint(c):
        for i in range(8):
            t = i / 8
            c.ellipse(c.w * t, c.h * t * 0.6, c.w * t + c.h * 0.4, c.h * (t * 0.6 + 0.4), P.alpha(colour, int(40 + 200 * t)))
    return paint


def smoke(c):
    for (x, y, r, a) in ((0.35, 0.55, 0.3, 90), (0.6, 0.45, 0.32, 110), (0.5, 0.35, 0.25, 130)):
        c.ellipse(c.w * (x - r), c.h * (y - r), c.w * (x + r), c.h * (y + r), P.alpha(P.SMOKE, a))


def mail(read):
    def paint(c):
        w, h = c.w, c.h
        c.rrect(2, h * 0.2, w - 2, h * 0.85, 6, P.CREAM if read else P.YELLOW, P.GREY_DARK, 3)
        c.line([(4, h * 0.22), (w / 2, h * 0.58), (w - 4, h * 0.22)], P.GREY_DARK, 3)
        if not read:
            c.ellipse(w * 0.72, 0, w, h * 0.28, P.RED)
    return paint


def arrow(c):
    c.poly([(0, c.h * 0.3), (c.w * 0.55, c.h * 0.3), (c.w * 0.55, 0), (c.w, c.h / 2), (c.w * 0.55, c.h),
            (c.w * 0.55, c.h * 0.7), (0, c.h * 0.7)], P.GOLD)


def spinner(c):
    for i in range(12):
        a = i * math.pi / 6
        x, y = c.w / 2 + math.cos(a) * c.w * 0.38, c.h / 2 + math.sin(a) * c.h * 0.38
        r = c.w * 0.07
        c.ellipse(x - r, y - r, x + r, y + r, P.alpha(P.WHITE, 40 + 18 * i))


def timer(c):
    c.ellipse(0, 0, c.w, c.h, None, P.GREEN, 12)


def logo(c):
    c.text(c.w / 2, c.h * 0.45, "VANTO", c.h * 0.5, P.GOLD, SANS_BOLD, 4, P.NAVY_DARK)
    c.text(c.w / 2, c.h * 0.82, "\u2660 \u2665 \u2663 \u2666", c.h * 0.2, P.CREAM, SANS)


def crown(c):
    w, h = c.w, c.h
    c.poly([(w * 0.1, h * 0.8), (w * 0.1, h * 0.3), (w * 0.3, h * 0.55), (w * 0.5, h * 0.2), (w * 0.7, h * 0.55),
            (w * 0.9, h * 0.3), (w * 0.9, h * 0.8)], P.GOLD, P.GOLD_DARK)


def phone(c):
    c.rrect(c.w * 0.25, 2, c.w * 0.75, c.h - 2, 8, P.GREY_DARK)
    c.rrect(c.w * 0.3, c.h * 0.12, c.w * 0.7, c.h * 0.78, 2, P.BLUE)


def frame_border(c):
    c.rrect(0, 0, c.w, c.h, 40, None, P.GOLD, 10)
    c.rrect(14, 14, c.w - 14, c.h - 14, 30, None, P.GOLD_DARK, 4)


def simple(table):
    return [(re.compile(re.escape(n) + r"\.png$"), (lambda v: lambda m: v)(v)) for n, v in table.items()]


CHIP_LABELS = ["1K", "10K", "100K", "1M", "10M", "100M", "1B"]

RULES = [
    (re.compile(r"ico_chip_card(\d+)\.png$"), lambda m: ((48, 48), chip(P.CHIPS[int(m.group(1)) % len(P.CHIPS)]))),
    (re.compile(r"ico_gift_chip(\d+)\.png$"), lambda m: ((128, 128), chip(P.CHIPS[int(m.group(1)) % len(P.CHIPS)]))),
    (re.compile(r"btChip(\d+)\.png$"),
     lambda m: ((128, 128), chip(P.CHIPS[int(m.group(1)) % len(P.CHIPS)], CHIP_LABELS[int(m.group(1)) % 7]))),
    (re.compile(r"ico_num(\d)\.png$"), lambda m: ((64, 90), digit(m.group(1), False))),
    (re.compile(r"ico_bignum(\d)\.png$"), lambda m: ((64, 96), digit(m.group(1), True))),
    (re.compile(r"ico_emo(\d+)\.png$"), lambda m: ((EMO, EMO), emoticon(int(m.group(1)), 0))),
    (re.compile(r"ico_emo(\d+)_(\d+)\.png$"), lambda m: ((EMO, EMO), emoticon(int(m.group(1)), int(m.group(2))))),
    (re.compile(r"ico_slot_type(\d+)\.png$"), lambda m: ((350, 218), slot_symbol(int(m.group(1))))),
    (re.compile(r"ico_slot_line(\d+)\.png$"),
     lambda m: ((48, 48), slot_line(P.ACCENTS[int(m.group(1)) % len(P.ACCENTS)], str(int(m.group(1)) + 1)))),
    (re.compile(r"ico_wineff_(\d+)\.png$"), lambda m: ((240, 240), burst(int(m.group(1))))),
    (re.compile(r"ico_daily_gift(\d+)\.png$"), lambda m: ((128, 128), gift(int(m.group(1))))),
    (re.compile(r"ico_freechip(\d+)\.png$"), lambda m: (widgets.SHOP_ITEM, free_chip_item(int(m.group(1))))),
    (re.compile(r"jackpot-border(\d+)\.png$"), lambda m: ((640, 240), frame_border)),
    (re.compile(r"ico_timer_(\d+)\.png$"), lambda m: ((180, 180), timer)),
]
RULES += simple({
    "ico_slot_line_horizontal": ((640, 24), slot_line(P.GOLD, "horizontal")),
    "ico_slot_line_slash_0": ((560, 400), slot_line(P.GOLD, "slash_0")),
    "ico_slot_line_slash_1": ((560, 400), slot_line(P.GOLD, "slash_1")),
    "ico_slot_auto": ((96, 96), badge("\u21bb", P.BLUE, path=SANS)),
    "ico_coin_big": ((96, 96), coin),
    "ico_coin_stack": ((96, 96), coin_stack(False)),
    "ico_coin_stack_mask": ((96, 96), coin_stack(True)),
    "ico_avatar": ((160, 160), avatar),
    "ico_loading": ((96, 96), spinner),
    "ico_turn": ((180, 180), ring(P.alpha(P.GOLD, 230), 8)),
    "ico_bb": ((48, 48), badge("BB", P.BLUE)),
    "ico_sb": ((48, 48), badge("SB", P.GREEN)),
    "ico_dealer": ((48, 48), badge("D", P.CREAM, P.INK, ring=P.GOLD_DARK)),
    "ico_roomOwner": ((48, 48), crown),
    "ico_logo": ((560, 240), logo),
    "ico_game_logo": ((400, 160), logo),
    "ico_bigpoint": ((32, 96), digit(".", True)),
    "ico_bigs": ((64, 96), digit("$", True)),
    "ico_jackpot_light": ((600, 120), bulbs(True)),
    "ico_jackpot_light1": ((600, 120), bulbs(False)),
    "jackpot-result-back": ((800, 480), lambda c: c.rrect(0, 0, c.w, c.h, 40, P.alpha(P.NAVY_DARK, 230), P.GOLD, 6)),
    "jackpot-result-backlight": ((800, 800), widgets.glow(P.alpha(P.GOLD, 230))),
    "jackpot-result-box": ((600, 200), lambda c: c.rrect(0, 0, c.w, c.h, 30, P.RED_DARK, P.GOLD, 6)),
    "jackpot-result-title": ((600, 140), title_plate("JACKPOT", P.RED)),
    # The banners that cross the screen: 3 when the jackpot is won, 4 before the game that pays it.
    "eff_jackpot3": ((760, 170), title_plate("\u2605 JACKPOT! \u2605", P.RED)),
    "eff_jackpot4": ((760, 170), title_plate("\u2605 JACKPOT \u2605", P.BLUE)),
    "ico_meteor1": ((200, 120), meteor(P.GOLD)),
    "ico_meteor2": ((200, 120), meteor(P.lighter(P.BLUE))),
    "ico_star": ((48, 48), star(P.lighter(P.GOLD, 0.3))),
    "ico_smoke": ((128, 128), smoke),
    "ico_square": ((32, 32), lambda c: c.rrect(0, 0, c.w, c.h, 4, P.WHITE)),
    "ico_dot": ((24, 24), lambda c: c.ellipse(0, 0, c.w, c.h, P.WHITE)),
    "ico_dot_online": ((24, 24), lambda c: c.ellipse(0, 0, c.w, c.h, P.GREEN, P.WHITE, 2)),
    "ico_arrow": ((64, 48), arrow),
    "icoMail": ((64, 64), mail(True)),
    "icoPhone": ((64, 64), phone),
    "ico_sysmail_read": ((64, 64), mail(True)),
    "ico_sysmail_unread": ((64, 64), mail(False)),
    "ico_lang_vn": ((96, 64), flag_vn),
    "ico_lang_en": ((96, 64), lambda c: (c.rrect(0, 0, c.w, c.h, 6, P.BLUE_DARK),
                                         c.text(c.w / 2, c.h / 2, "EN", c.h * 0.5, P.WHITE, SANS_BOLD))),
    # Turns over the 96-unit top-up button; small enough to stay on screen beside an edge 20 units away.
    "bt_charge_effect": ((136, 136), charge_glow(P.GOLD)),
})
