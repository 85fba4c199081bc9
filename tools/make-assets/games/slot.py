"""The slot machine's own frames: the line and pay-table buttons, the pull handle, and the
automatic-run choice wide enough for its count and caption."""

import re

import palette as P
import widgets


def arm(c):
    w, h = c.w, c.h
    c.rrect(w * 0.2, 0, w * 0.8, h, w * 0.3, P.darker(P.GREY_DARK, 0.6))
    c.rrect(w * 0.3, 0, w * 0.7, h, w * 0.2, P.lighter(P.GREY_DARK, 0.5))


def knob(c):
    w, h = c.w, c.h
    c.ellipse(0, 4, w, h, P.darker(P.RED, 0.5))
    c.ellipse(0, 0, w, h - 4, P.RED)
    c.ellipse(w * 0.22, h * 0.12, w * 0.55, h * 0.42, P.alpha(P.WHITE, 110))


def handle_base(c):
    w, h = c.w, c.h
    c.rrect(0, 0, w, h, 24, P.darker(P.GREY_DARK, 0.7))
    c.rrect(8, 8, w - 8, h - 8, 18, P.GREY_DARK)
    c.ellipse(w * 0.3, h * 0.1, w * 0.7, h * 0.1 + w * 0.4, P.darker(P.GREY_DARK, 0.4))


def simple(table):
    return [(re.compile(re.escape(n) + r"\.png$"), (lambda v: lambda m: v)(v)) for n, v in table.items()]


RULES = simple({
    "bt_slot_help": ((150, 150), widgets.round_button(P.ORANGE, "$")),
    "bt_slot_dec": ((130, 130), widgets.round_button(P.BLUE, "\u2212")),
    "bt_slot_inc": ((130, 130), widgets.round_button(P.BLUE, "+")),
    "bt_slot_max": ((240, 120), widgets.button(P.GREEN, "MAX")),
    "ico_slot_arm": ((44, 420), arm),
    "ico_slot_knob": ((150, 150), knob),
    "ico_slot_handle_base": ((150, 220), handle_base),
    # The automatic-run popup writes its count and caption on this blank.
    "ico_slot_auto": ((240, 96), widgets.button(P.NAVY_LIGHT)),
})
