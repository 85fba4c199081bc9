"""Buttons, panels, bars and other interface pieces. Panels keep an even border all round so they
stretch cleanly as nine-slice pictures."""

import re

import palette as P
from paint import SANS, SANS_BOLD


def button(fill, caption=None, symbol=None, radius=None):
    def paint(c):
        w, h = c.w, c.h
        r = radius if radius is not None else min(w, h) * 0.3
        c.rrect(0, 4, w, h, r, P.darker(fill, 0.5))
        c.vgradient(0, 0, w, h - 4, P.lighter(fill, 0.35), fill, r)
        c.rrect(0, 0, w, h - 4, r, None, P.darker(fill, 0.7), 2)
        c.rrect(6, 4, w - 6, (h - 4) * 0.45, r * 0.7, P.alpha(P.WHITE, 40))
        if caption:
            c.fit_text(w / 2, (h - 4) / 2, caption, (h - 4) * 0.42, w * 0.82, P.WHITE, SANS_BOLD, 2,
                       P.darker(fill, 0.45))
        if symbol:
            c.text(w / 2, (h - 4) / 2, symbol, (h - 4) * 0.6, P.WHITE, SANS, 1, P.darker(fill, 0.45))
    return paint


def round_button(fill, symbol, caption=None):
    def paint(c):
        w, h = c.w, c.h
        c.ellipse(0, 4, w, h, P.darker(fill, 0.5))
        c.ellipse(0, 0, w, h - 4, P.darker(fill, 0.75))
        c.ellipse(4, 4, w - 4, h - 8, fill)
        c.ellipse(w * 0.2, 6, w * 0.8, h * 0.42, P.alpha(P.WHITE, 46))
        if caption:
            c.fit_text(w / 2, (h - 4) / 2, caption, h * 0.3, w * 0.74, P.WHITE, SANS_BOLD)
        else:
            c.text(w / 2, (h - 4) / 2, symbol, h * 0.5, P.WHITE, SANS)
    return paint


def panel(fill, edge, radius=24, border=4):
    def paint(c):
        # Fill and border in one stroke, so a see-through fill does not show the border beneath it.
        c.rrect(0, 0, c.w, c.h, radius, fill, edge if border else None, border)
    return paint


def speech_bubble(fill, edge):
    """A chat bubble whose tail points down to the sender's seat, 330 units from its left edge
    (flipped, 86 units). The body's middle is 216 units over the tail's tip, where the text goes."""
    def paint(c):
        w, h = c.w, c.h
        tail = 90
        c.poly([(286, h - tail - 6), (350, h - tail - 6), (330, h)], edge)
        c.rrect(0, 0, w, h - tail, 44, fill, edge, 3)
        c.poly([(290, h - tail - 4), (346, h - tail - 4), (330, h - 6)], fill)
    return paint


def pill(fill, edge):
    def paint(c):
        c.rrect(0, 0, c.w, c.h, c.h / 2, fill, edge, 3)
    return paint


def bar(fill, empty=False):
    def paint(c):
        w, h = c.w, c.h
        if empty:
            c.rrect(0, 0, w, h, h / 2, P.NAVY_DARK, P.GREY_DARK, 2)
        else:
            c.vgradient(0, 0, w, h, P.lighter(fill, 0.4), fill, h / 2)
    return paint


def meter(fill):
    # The raise meter: a tall gauge with a tick every tenth of its height.
    def paint(c):
        w, h = c.w, c.h
        c.rrect(0, 0, w, h, w / 2, P.NAVY_DARK, P.darker(fill, 0.7), 3)
        for k in range(1, 10):
            y = h * k / 10
            c.line([(w * 0.25, y), (w * 0.75, y)], P.lighter(fill, 0.3), 3)
    return paint


def knob(fill):
    def paint(c):
        c.ellipse(0, 2, c.w, c.h, P.SHADE)
        c.ellipse(0, 0, c.w, c.h - 2, P.darker(fill, 0.7))
        c.ellipse(3, 3, c.w - 3, c.h - 5, fill)
        c.ellipse(c.w * 0.3, c.h * 0.3, c.w * 0.7, c.h * 0.66, P.WHITE)
    return paint


def line(fill):
    def paint(c):
        c.rrect(0, 0, c.w, c.h, c.h / 2, fill)
    return paint


def felt(inner, edge):
    def paint(c):
        w, h = c.w, c.h
        c.ellipse(0, 0, w, h, edge)
        c.ellipse(10, 10, w - 10, h - 10, P.darker(inner, 0.8))
        c.ellipse(18, 18, w - 18, h - 18, inner)
    return paint


def glow(colour):
    def paint(c):
        steps = 16
        for i in range(steps):
            t = i / steps
            a = int(colour[3] * (t ** 1.6) * 0.9)
            c.ellipse(c.w * t / 2, c.h * t / 2, c.w * (1 - t / 2), c.h * (1 - t / 2), P.alpha(colour, a))
    return paint


def checkbox(on):
    def paint(c):
        c.rrect(0, 0, c.w, c.h, 10, P.CREAM, P.GREY, 3)
        if on:
            c.text(c.w / 2, c.h / 2, "\u2713", c.h * 0.8, P.GREEN_DARK, SANS_BOLD)
    return paint


def gift_box(c):
    """A red gift with a gold ribbon and bow, on nothing."""
    w, h = c.w, c.h
    c.rrect(w * 0.14, h * 0.38, w * 0.86, h * 0.94, 10, P.RED)
    c.rrect(w * 0.08, h * 0.26, w * 0.92, h * 0.44, 8, P.RED_DARK)
    c.rrect(w * 0.45, h * 0.26, w * 0.55, h * 0.94, 0, P.GOLD)
    c.ellipse(w * 0.26, h * 0.04, w * 0.5, h * 0.28, None, P.GOLD, 8)
    c.ellipse(w * 0.5, h * 0.04, w * 0.74, h * 0.28, None, P.GOLD, 8)


def switch(on):
    """A switch's track: the pill alone; the knob is a sprite of its own over the half not chosen."""
    def paint(c):
        c.rrect(0, 0, c.w, c.h, c.h / 2, P.GREEN if on else P.GREY_DARK)
    return paint


def tile(name, colour):
    """Fallback picture: a rounded tile with the frame's name, for names no rule knows."""
    label = name[:-4] if name.endswith(".png") else name

    def paint(c):
        c.rrect(0, 0, c.w, c.h, 14, P.darker(colour, 0.7))
        c.rrect(4, 4, c.w - 4, c.h - 4, 10, colour)
        c.fit_text(c.w / 2, c.h / 2, label.replace("ico_", "").replace("bt_", ""), 18, c.w * 0.86, P.WHITE)
    return paint


BLANK = lambda c: None  # noqa: E731

CAPTIONS = {
    "bt_bet_12pot": ("\u00bd POT", P.BLUE), "bt_bet_2xpot": ("2\u00d7 POT", P.BLUE),
    "bt_bet_pot": ("POT", P.BLUE), "bt_bet_allin": ("ALL IN", P.RED),
    "bt_check_hk": ("\u2713", P.GREEN), "bt_call_hk": ("CALL", P.GREEN),
    "bt_revealcard": ("\u25b2\u25bc", P.PURPLE), "bt_confirm": ("OK", P.GREEN),
    "bt_slot_auto": ("AUTO", P.BLUE), "bt_slot_pay": ("SPIN", P.GREEN), "bt_slot_stop": ("STOP", P.RED),
    "bt_slot_left": ("\u25c0", P.BLUE), "bt_lobby_qplay": ("\u25b6", P.GREEN),
    "bt_play_friend": ("\u25b6", P.GREEN),
}
# The two dialog buttons carry the dialogs' longest captions ("Chip miễn phí", "Mua chip") in the
# big font, so they are wider than the other blanks.
DIALOG_BLANKS = {"bt_blank_green": P.GREEN, "bt_blank_yellow": P.YELLOW}
BLANKS = {
    "bt_lobby_enter_room": P.GREEN,
    "bt_rrect": P.GREY_DARK,
    "bt_send": P.YELLOW,  # the chat panel writes its caption on it
}
# The poker bar's buttons: nine-sliced into thirds by their 57-unit caps; the
# active one light, to take the colour each button is tinted with.
BAR_BLANKS = {"bt_bottom_bar": P.NAVY_LIGHT, "bt_bottom_bar_alt": P.SMOKE}
ROUND = {
    "bt_help": "?", "bt_emo": "\u263a", "bt_chat": "\u2026", "bt_friend": "\u263b", "bt_msg": "\u2709",
    "bt_setting": "\u2699", "bt_mail": "\u2709", "bt_logout": "\u21aa",
    "bt_like_fanpage": "\u2665", "bt_fb_relogin": "f", "bt_charge_core": "+",
    "bt_lobby_back": "\u2190", "bt_lobby_refresh": "\u21bb", "bt_out_lobby": "\u2302",
    "bt_out_stand": "\u2193", "bt_out_roomlist": "\u2190", "bt_out_roomlist_b": "\u2190",
}
GAME_COLOURS = [P.BLUE, P.GREEN, P.RED, P.PURPLE, P.ORANGE, P.YELLOW, P.BLUE_DARK, P.GREEN_DARK]
GAME_PIPS = ["\u2663", "\u2660", "\u2660", "\u2665", "\u2666", "7", "\u2663", "\u2660"]


def card_fan(c, cx, cy, pip, k=1.0):
    """Three cards fanned out, the middle one on top showing the game's pip."""
    for i in (0, 2, 1):
        card = type(c)(96 * k, 132 * k, c.s)
        card.rrect(0, 0, card.w, card.h, 10 * k, P.CREAM, P.PAPER_EDGE, 2 * k)
        mark = pip if i == 1 else ("\u2660", "", "\u2666")[i]
        ink = P.RED if mark in ("\u2665", "\u2666") else P.INK
        card.text(card.w / 2, card.h / 2, mark, 60 * k, ink)
        card.img = card.img.rotate((1 - i) * 18, expand=True, resample=3)
        c.img.alpha_composite(card.img, (c.px(cx + (i - 1) * 62 * k) - card.img.size[0] // 2,
                                         c.px(cy + abs(i - 1) * 8 * k) - card.img.size[1] // 2))


def game_button(code):
    """A lobby game tile: the picture only. The lobby's row and the group list write the game's name
    on the band near the top (the top TOP units stay clear); the lowest FOOT units stay clear
    because the lobby's row cuts them off. Codes: a game
    kind, a group of kinds joined by ";", 99 the free chips, and above 10 quick play in kind
    code / 10."""
    kinds = [int(k) for k in code.split(";")]
    kind = kinds[0] if kinds[0] < 10 else kinds[0] // 10
    colour = P.GOLD if kinds[0] == 99 else GAME_COLOURS[kind % len(GAME_COLOURS)]
    top, foot = 110, 40

    def paint(c):
        w, h = c.w, c.h - foot
        c.rrect(0, top + 8, w, h, 36, P.darker(colour, 0.45))
        c.vgradient(0, top, w, h - 8, P.lighter(colour, 0.3), P.darker(colour, 0.75), 36)
        c.rrect(0, top, w, h - 8, 36, None, P.GOLD, 5)
        c.rrect(24, top + 56, w - 24, top + 166, 22, P.alpha(P.NAVY_DARK, 90))  # under the game's name
        cy = top + (h - top) * 0.62
        if kinds[0] == 99:
            c.ellipse(w / 2 - 100, cy - 100, w / 2 + 100, cy + 100, P.GOLD_DARK)
            c.ellipse(w / 2 - 86, cy - 86, w / 2 + 86, cy + 86, P.GOLD)
            c.text(w / 2, cy, "$", 150, P.GOLD_DARK, SANS_BOLD)
        elif kind == 5:
            for i in range(3):
                x = w / 2 + (i - 1) * 110
                c.rrect(x - 50, cy - 76, x + 50, cy + 76, 12, P.CREAM, P.GOLD_DARK, 3)
                c.text(x, cy, "7", 96, P.RED, SANS_BOLD)
        else:
            card_fan(c, w / 2, cy, GAME_PIPS[kind % len(GAME_PIPS)], 1.25 if len(kinds) == 1 else 1.1)
            if len(kinds) > 1:
                c.text(w - 70, h - 70, "\u00d7%d" % len(kinds), 48, P.WHITE, SANS_BOLD, 3, P.NAVY_DARK)
        if kinds[0] >= 10 and kinds[0] != 99:  # quick play
            c.ellipse(w - 130, h - 130, w - 30, h - 30, P.GREEN, P.WHITE, 4)
            c.text(w - 80, h - 80, "\u25b6", 50, P.WHITE, SANS)
    return paint


def dot(fill, edge):
    """A bright round badge: the unread-mail badge (tinted red) and the loading icon's dots."""
    def paint(c):
        c.ellipse(2, 2, c.w - 2, c.h - 2, fill, edge, 6)
    return paint


def simple(table):
    return [(re.compile(re.escape(n) + r"\.png$"), (lambda v: lambda m: v)(v)) for n, v in table.items()]


RULES = simple({n: ((240, 88), button(c, cap)) for n, (cap, c) in CAPTIONS.items()})
RULES += simple({n: ((240, 88), button(c)) for n, c in BLANKS.items()})
RULES += simple({n: ((360, 100), button(c)) for n, c in DIALOG_BLANKS.items()})
RULES += simple({n: ((171, 171), button(c)) for n, c in BAR_BLANKS.items()})


# The shop hub's items (SHOP_ITEM units, as tall as the hub's list): a card whose middle panel
# carries the white title (its top 320 units up) and the amount (from 140 units up), with room
# for an emblem under them. The daily-gift window reuses the blank one, scaled down.
SHOP_ITEM = (420, 440)


def shop_card(colour, emblem=None):
    def paint(c):
        w, h = c.w, c.h
        c.rrect(0, 0, w, h, 36, P.darker(colour, 0.55))
        c.vgradient(6, 6, w - 6, h - 6, P.lighter(colour, 0.25), P.darker(colour, 0.8), 30)
        c.rrect(6, 6, w - 6, h - 6, 30, None, P.GOLD, 5)
        c.rrect(24, 96, w - 24, 346, 24, P.alpha(P.NAVY_DARK, 150))
        if emblem:
            emblem(c, w / 2, h - 48, 38)
    return paint


RULES += simple({"bt_topup_blank": (SHOP_ITEM, shop_card(P.ORANGE))})
RULES += simple({n: ((96, 96), round_button(P.NAVY_LIGHT if n.startswith("bt_out") or n.startswith("bt_lobby")
                                             else P.BLUE, s)) for n, s in ROUND.items()})


def empty_seat(c):
    # A free place at the table: a faint ring on a see-through disc.
    c.ellipse(0, 0, c.w, c.h, P.alpha(P.NAVY_DARK, 120), P.alpha(P.SMOKE, 150), 6)


# The hold'em seats panel's places and its jackpot plate.
RULES += simple({
    "ico_seat_empty": ((240, 240), empty_seat),
    "ico_seat_sit": ((120, 120), round_button(P.GREEN, "+")),
    "ico_seat_invite": ((120, 120), round_button(P.BLUE, "\u2709")),
    "ico_jackpot_holder": ((880, 150), panel(P.alpha(P.NAVY_DARK, 220), P.GOLD, 40, 5)),
})
RULES += simple({
    "bt_switch_bt": ((72, 72), knob(P.CREAM)),
    "ico_bg_switch_bt": ((144, 72), switch(True)),
    # Tall enough that a box's text, raised 100 units by its callers, clears the coin and amount
    # the not-eligible box puts under it.
    "ico_bg_msgbox": ((1720, 1160), panel(P.NAVY, P.GOLD_DARK)),
    # A band across the table's middle: the winning hand's name over the board, whose cards still
    # show through it and above and below it.
    "ico_bg_result": ((760, 130), panel(P.alpha(P.NAVY_DARK, 190), P.GOLD, 30, 3)),
    "ico_bg_help": ((800, 560), panel(P.NAVY, P.NAVY_LIGHT)),
    "ico_bg_emo": ((560, 360), panel(P.alpha(P.NAVY_DARK, 230), P.NAVY_LIGHT)),
    "ico_bg_loading": ((400, 120), panel(P.alpha(P.NAVY_DARK, 220), P.NAVY_LIGHT)),
    "ico_bg_pot": ((200, 56), pill(P.alpha(P.NAVY_DARK, 200), P.GOLD_DARK)),
    "ico_bg_bet": ((180, 56), pill(P.alpha(P.CREAM, 235), P.GOLD_DARK)),  # black bet amounts on it
    "ico_bg_tf": ((400, 64), panel(P.CREAM, P.GREY, 12, 3)),
    "ico_bg_mini_list": ((320, 400), panel(P.alpha(P.NAVY_DARK, 235), P.NAVY_LIGHT, 16)),
    "ico_bg_notif": ((128, 128), dot(P.WHITE, P.GOLD)),
    # The gift-code dialog's corner picture: a wrapped gift under the dialog's lower line.
    "ico_bg_gift": ((300, 250), gift_box),
    "ico_bg_glow": ((256, 256), glow(P.alpha(P.GOLD, 200))),
    "ico_bg_paragraph": ((560, 240), panel(P.alpha(P.NAVY_LIGHT, 160), P.alpha(P.NAVY_LIGHT, 255), 12, 2)),
    # The chat panel: its background is stacked up the screen's height, the input field and the
    # send button share its foot.
    "ico_bg_chat": ((1600, 480), panel(P.alpha(P.NAVY_DARK, 230), P.NAVY_LIGHT, 0, 0)),
    "ico_bg_textchat": ((1240, 100), panel(P.CREAM, P.GREY, 12, 3)),
    "ico_text_bubble": ((416, 340), speech_bubble(P.CREAM, P.PAPER_EDGE)),
    "ico_bg_bottom": ((128, 128), panel(P.NAVY_DARK, P.NAVY_DARK, 0, 0)),
    "ico_tab_bg": ((480, 72), pill(P.NAVY_DARK, P.NAVY_LIGHT)),
    "ico_tab_selector": ((240, 64), pill(P.BLUE, P.lighter(P.BLUE))),
    # As high as the room list's header leaves it (the titles stand 70 units up in it).
    "ico_lobby_title_bar": ((960, 100), panel(P.NAVY_LIGHT, P.GOLD_DARK, 16, 3)),
    "ico_lobby_room_light": ((360, 96), glow(P.alpha(P.BLUE, 220))),
    "ico_lobby_seperator": ((8, 96), line(P.NAVY_LIGHT)),
    "horizontalLine": ((1600, 4), line(P.alpha(P.GOLD, 200))),
    "ico_bg_table_center": ((1200, 560), felt(P.FELT, P.GOLD_DARK)),
    "ico_bg_table_center_below": ((1240, 600), felt(P.FELT_DARK, P.NAVY_DARK)),
    "ico_bg_table_center_logo": ((360, 120), lambda c: c.text(c.w / 2, c.h / 2, "VANTO", 72,
                                                              P.alpha(P.WHITE, 60), SANS_BOLD)),
    # The friends list's status band, under the friend's picture, money and name.
    "ico_game_holder": ((400, 140), panel(P.alpha(P.NAVY_DARK, 160), P.alpha(P.GOLD, 160), 32, 4)),
    "bg_mycards": ((1200, 320), panel(P.alpha(P.NAVY_DARK, 170), P.alpha(P.NAVY_LIGHT, 200), 24, 3)),
    "ico_progressbar_none": ((480, 28), bar(P.GREY, empty=True)),
    "ico_progressbar_full": ((480, 28), bar(P.GREEN)),
    "ico_raise_bg": ((64, 480), bar(P.GREY, empty=True)),
    "ico_raise_fill": ((64, 480), bar(P.GOLD)),
    "ico_raise_slider": ((88, 88), knob(P.GOLD)),
    # As long as the thumb's travel in the buy-in and custom-bet sliders (a 1440-unit track less
    # the 410-unit thumb rectangle), so the fill ends under the thumb's centre.
    "ico_buyin_meter": ((1030, 28), bar(P.GOLD)),
    "ico_buyin_slider": ((64, 64), knob(P.GOLD)),
    "ico_bet_metter": ((100, 1000), meter(P.GOLD)),
    "ico_checkbox_selected": ((56, 56), checkbox(True)),
    "ico_checkbox_unselected": ((56, 56), checkbox(False)),
    "blank": ((8, 8), BLANK),
})
RULES += [(re.compile(r"btGame(\d+(;\d+)*)\.png$"), lambda m: ((450, 600), game_button(m.group(1))))]
