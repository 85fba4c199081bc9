"""Chooses the painter and size of a frame from its name. Names that match no rule get a plain
labelled tile, so a name added to the manifest always has a picture."""

import re
import zlib

import cards
import icons
import palette as P
import seats
import widgets

CARD_RULES = [
    (re.compile(r"ico_card(\d+)\.png$"), lambda m: (cards.CARD, cards.face(int(m.group(1))))),
    (re.compile(r"ico_cardmini(\d+)\.png$"), lambda m: (cards.MINI, cards.face(int(m.group(1)), mini=True))),
    (re.compile(r"ico_card_back\.png$"), lambda m: (cards.CARD, cards.back())),
    (re.compile(r"ico_card_back_golden\.png$"), lambda m: (cards.CARD, cards.back(True))),
    (re.compile(r"ico_cardmini_back\.png$"), lambda m: (cards.MINI, cards.back())),
    (re.compile(r"ico_cardmini_back_golden\.png$"), lambda m: (cards.MINI, cards.back(True))),
]


def accent(name):
    return P.ACCENTS[zlib.crc32(name.encode()) % len(P.ACCENTS)]


def make(name):
    for rule, build in CARD_RULES + seats.RULES + widgets.RULES + icons.RULES:
        m = rule.match(name)
        if m:
            size, painter = build(m)
            return name, size, painter
    return name, (96, 96), widgets.tile(name, accent(name))
