"""Chooses the painter and size of a frame from its name. Names that match no rule get a plain
labelled tile, so a name added to the manifest always has a picture."""

import glob
import importlib.util
import os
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


def game_rules():
    """The painters of every game folder's own frames (games/<game>.py, a RULES list like the others)."""
    rules = []
    for path in sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)), "games", "*.py"))):
        found = importlib.util.spec_from_file_location("game_" + os.path.basename(path)[:-3], path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        rules += getattr(module, "RULES", [])
    return rules


GAME_RULES = game_rules()


def accent(name):
    return P.ACCENTS[zlib.crc32(name.encode()) % len(P.ACCENTS)]


def make(name):
    for rule, build in CARD_RULES + GAME_RULES + seats.RULES + widgets.RULES + icons.RULES:
        m = rule.match(name)
        if m:
            size, painter = build(m)
            return name, size, painter
    return name, (96, 96), widgets.tile(name, accent(name))
