"""The one palette every generated picture draws from (RGBA tuples)."""

NAVY = (22, 34, 58, 255)
NAVY_LIGHT = (44, 64, 100, 255)
NAVY_DARK = (12, 18, 32, 255)
FELT = (18, 112, 86, 255)
FELT_DARK = (10, 72, 56, 255)
GOLD = (250, 196, 60, 255)
GOLD_DARK = (176, 120, 24, 255)
CREAM = (252, 250, 244, 255)
PAPER_EDGE = (190, 196, 206, 255)
INK = (28, 30, 38, 255)
RED = (214, 44, 56, 255)
RED_DARK = (140, 22, 34, 255)
GREEN = (30, 168, 96, 255)
GREEN_DARK = (16, 104, 58, 255)
YELLOW = (244, 184, 28, 255)
YELLOW_DARK = (168, 112, 10, 255)
BLUE = (42, 124, 222, 255)
BLUE_DARK = (22, 70, 140, 255)
PURPLE = (132, 72, 196, 255)
ORANGE = (240, 120, 36, 255)
GREY = (124, 134, 150, 255)
GREY_DARK = (70, 78, 92, 255)
WHITE = (255, 255, 255, 255)
SHADE = (0, 0, 0, 110)
SMOKE = (220, 224, 232, 255)
LETTER_GOLD = (255, 210, 70, 255)
LETTER_EDGE = (90, 50, 0, 255)
CLEAR = (0, 0, 0, 0)

# Chip colours by denomination, smallest first.
CHIPS = [GREY, RED, BLUE, GREEN, PURPLE, ORANGE, GOLD]

# Accent colours handed out to pictures that have no colour of their own, picked by name.
ACCENTS = [BLUE, GREEN, RED, PURPLE, ORANGE, YELLOW]


def darker(c, f=0.62):
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])


def lighter(c, f=0.45):
    return tuple(int(v + (255 - v) * f) for v in c[:3]) + (c[3],)


def alpha(c, a):
    return (c[0], c[1], c[2], a)
