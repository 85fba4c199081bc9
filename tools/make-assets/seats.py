"""The seats panel's own pictures: the avatar frame, the empty seat, the invite and sit buttons
and the jackpot holder."""

import re

import palette as P
from paint import SANS_BOLD


def ava_frame(c):
    w, h = c.w, c.h
    c.rrect(0, 0, w, h, 28, P.alpha(P.NAVY_DARK, 235), P.GOLD_DARK, 5)
    c.rrect(6, 6, w - 6, h - 6, 24, None, P.alpha(P.GOLD, 160), 2)
    # The picture's window (278 units, the frame's centre moved by (1, 3)), under the name strip
    # at the top and above the money strip at the bottom.
    cx, cy = w / 2 + 1, h / 2 - 3
    c.rrect(cx - 141, cy - 141, cx + 141, cy + 141, 16, P.NAVY_LIGHT, P.alpha(P.GOLD, 200), 3)
    # A silhouette for a seat whose picture has not come (or never comes); the picture covers it.
    c.ellipse(cx - 52, cy - 100, cx + 52, cy + 4, P.lighter(P.NAVY_LIGHT, 0.5))
    c.ellipse(cx - 100, cy + 14, cx + 100, cy + 136, P.lighter(P.NAVY_LIGHT, 0.5))


def ava_empty(c):
    w, h = c.w, c.h
    c.ellipse(0, 0, w, h, P.alpha(P.NAVY_DARK, 150), P.alpha(P.CREAM, 120), 5)
    c.ellipse(w * 0.36, h * 0.2, w * 0.64, h * 0.48, P.alpha(P.CREAM, 60))
    c.ellipse(w * 0.24, h * 0.52, w * 0.76, h * 0.86, P.alpha(P.CREAM, 60))


def seat_button(symbol, fill):
    def paint(c):
        c.ellipse(0, 0, c.w, c.h, P.darker(fill, 0.55))
        c.ellipse(c.w * 0.06, c.h * 0.06, c.w * 0.94, c.h * 0.94, fill, P.CREAM, 4)
        c.text(c.w / 2, c.h / 2, symbol, c.h * 0.62, P.CREAM, SANS_BOLD, 3, P.darker(fill, 0.5))
    return paint


def jackpot_holder(c):
    c.rrect(0, 0, c.w, c.h, c.h / 2, P.alpha(P.NAVY_DARK, 230), P.GOLD, 5)
    c.rrect(12, 12, c.w - 12, c.h - 12, c.h / 2 - 12, None, P.GOLD_DARK, 3)


def jackpot_text(c):
    c.rrect(0, 0, c.w, c.h, c.h / 3, P.GOLD_DARK)
    c.vgradient(4, 4, c.w - 4, c.h - 4, P.lighter(P.RED, 0.3), P.RED, c.h / 3 - 4)
    c.fit_text(c.w / 2, c.h / 2, "JACKPOT", c.h * 0.55, c.w * 0.86, P.GOLD, SANS_BOLD, 3, P.NAVY_DARK)


def turn_ring(c):
    """The turn timer: a ring around the avatar frame that the radial progress eats away."""
    c.rrect(0, 0, c.w, c.h, 40, None, P.GREEN, 16)


def _rule(name, size, painter):
    return re.compile(re.escape(name) + r"\.png$"), (lambda m: (size, painter))


RULES = [
    _rule("ico_ava_frame", (300, 390), ava_frame),
    _rule("ico_ava_empty", (220, 220), ava_empty),
    _rule("ico_invite", (140, 140), seat_button("+", P.GREEN)),
    _rule("ico_sit", (140, 140), seat_button("\u2193", P.BLUE)),
    _rule("ico_bg_jackpot", (800, 150), jackpot_holder),
    _rule("ico_jackpot_text", (300, 64), jackpot_text),
    # Around the 300 x 390 avatar frame with a margin.
    (re.compile(r"ico_timer_(\d+)\.png$"), lambda m: ((336, 426), turn_ring)),
]
