"""Card faces and backs. A face's number is the poker card id: kind * 4 + suit, kinds 2 to ace,
suits spades, clubs, diamonds, hearts."""

from PIL import Image, ImageDraw

import palette as P
from paint import CONDENSED_BOLD, SANS, SANS_BOLD

RANKS = ["2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"]
SUITS = ["\u2660", "\u2663", "\u2666", "\u2665"]  # spades, clubs, diamonds, hearts

CARD = (128, 176)
MINI = (64, 88)


def suit_colour(suit):
    return P.RED if suit >= 2 else P.INK


def face(card_id, mini=False):
    kind, suit = card_id // 4, card_id % 4
    rank, pip, ink = RANKS[kind], SUITS[suit], suit_colour(suit)

    def paint(c):
        w, h = c.w, c.h
        k = w / CARD[0]
        c.rrect(0, 0, w, h, 10 * k, P.CREAM, P.PAPER_EDGE, 2 * k)
        if mini:
            # Small cards only need to be told apart: big rank over a big pip.
            c.fit_text(w / 2, h * 0.32, rank, 34 * k, w * 0.9, ink, CONDENSED_BOLD)
            c.text(w / 2, h * 0.72, pip, 40 * k, ink, SANS)
            return
        rank_font = CONDENSED_BOLD if rank == "10" else SANS_BOLD
        c.text(20, 24, rank, 32, ink, rank_font)
        c.text(20, 52, pip, 24, ink, SANS)
        # The bottom corner reads upside down, as on a real card.
        corner = type(c)(40, 70, c.s)
        corner.text(20, 24, rank, 32, ink, rank_font)
        corner.text(20, 52, pip, 24, ink, SANS)
        corner.img = corner.img.rotate(180)
        c.paste(corner, w - 40, h - 70)
        if rank in ("J", "Q", "K"):
            c.rrect(34, 30, w - 34, h - 30, 8, P.lighter(P.GOLD, 0.7), P.GOLD_DARK, 2)
            c.text(w / 2, h * 0.40, rank, 54, ink, SANS_BOLD)
            c.text(w / 2, h * 0.66, pip, 36, ink, SANS)
        elif rank == "A":
            c.text(w / 2, h / 2, pip, 96, ink, SANS)
        else:
            c.text(w / 2, h / 2, pip, 72, ink, SANS)

    return paint


def back(golden=False):
    base, line, rim = (P.GOLD, P.GOLD_DARK, P.CREAM) if golden else (P.BLUE_DARK, P.BLUE, P.CREAM)

    def paint(c):
        w, h = c.w, c.h
        k = w / CARD[0]
        c.rrect(0, 0, w, h, 10 * k, rim, P.PAPER_EDGE, 2 * k)
        # The diamond lattice is drawn whole, then cut to the inner panel.
        lattice = type(c)(w, h, c.s, base)
        step = 16 * k
        y = 7 * k
        while y < h:
            x = 7 * k
            while x < w:
                cx, cy = x + step / 2, y + step / 2
                lattice.poly([(cx, cy - step * 0.35), (cx + step * 0.35, cy), (cx, cy + step * 0.35),
                              (cx - step * 0.35, cy)], line)
                x += step
            y += step
        mask = Image.new("L", c.img.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle(c.box(7 * k, 7 * k, w - 7 * k, h - 7 * k), radius=c.px(6 * k),
                                               fill=255)
        c.img.paste(lattice.img, (0, 0), mask)
        c.rrect(7 * k, 7 * k, w - 7 * k, h - 7 * k, 6 * k, None, rim, 2 * k)
        c.ellipse(w / 2 - 26 * k, h / 2 - 26 * k, w / 2 + 26 * k, h / 2 + 26 * k, rim, line, 3 * k)
        c.text(w / 2, h / 2, "\u2660\u2665" if k >= 0.75 else "\u2665", 22 * k, P.RED if golden else P.BLUE_DARK)

    return paint


def frames():
    """(frame name, (w, h), painter) for every card picture."""
    out = []
    for i in range(52):
        out.append(("ico_card%d.png" % i, CARD, face(i)))
        out.append(("ico_cardmini%d.png" % i, MINI, face(i, mini=True)))
    out.append(("ico_card_back.png", CARD, back()))
    out.append(("ico_card_back_golden.png", CARD, back(True)))
    out.append(("ico_cardmini_back.png", MINI, back()))
    out.append(("ico_cardmini_back_golden.png", MINI, back(True)))
    return out
