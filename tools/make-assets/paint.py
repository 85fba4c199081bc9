"""Drawing helpers shared by the painters. Every painter draws on a canvas whose unit is one design
unit times `s` pixels, so one painter serves every density."""

import functools

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
SANS = FONT_DIR + "DejaVuSans.ttf"
SANS_BOLD = FONT_DIR + "DejaVuSans-Bold.ttf"
CONDENSED_BOLD = FONT_DIR + "DejaVuSansCondensed-Bold.ttf"


@functools.lru_cache(maxsize=None)
def font(path, px):
    return ImageFont.truetype(path, max(1, int(round(px))))


class Canvas:
    """An RGBA picture of w x h design units drawn at s pixels per unit."""

    def __init__(self, w, h, s, fill=(0, 0, 0, 0)):
        self.w, self.h, self.s = w, h, s
        self.img = Image.new("RGBA", (max(1, round(w * s)), max(1, round(h * s))), fill)
        self.draw = ImageDraw.Draw(self.img)

    def _target(self, *colours):
        """The drawing to use: see-through colours go on a layer that is blended on afterwards,
        because drawing straight onto the picture would replace what lies under them."""
        if any(c is not None and len(c) == 4 and c[3] < 255 for c in colours):
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            return layer, ImageDraw.Draw(layer)
        return None, self.draw

    def _blend(self, layer):
        if layer is not None:
            self.img.alpha_composite(layer)

    def px(self, v):
        return int(round(v * self.s))

    def box(self, x0, y0, x1, y1):
        return [self.px(x0), self.px(y0), self.px(x1) - 1, self.px(y1) - 1]

    def rrect(self, x0, y0, x1, y1, r, fill, outline=None, width=0):
        layer, d = self._target(fill, outline)
        d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.px(r), fill=fill,
                            outline=outline, width=self.px(width) if outline else 0)
        self._blend(layer)

    def ellipse(self, x0, y0, x1, y1, fill, outline=None, width=0):
        layer, d = self._target(fill, outline)
        d.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=outline, width=self.px(width) if outline else 0)
        self._blend(layer)

    def poly(self, points, fill, outline=None):
        layer, d = self._target(fill, outline)
        d.polygon([(self.px(x), self.px(y)) for x, y in points], fill=fill, outline=outline)
        self._blend(layer)

    def line(self, points, fill, width):
        layer, d = self._target(fill)
        d.line([(self.px(x), self.px(y)) for x, y in points], fill=fill, width=max(1, self.px(width)))
        self._blend(layer)

    def text(self, cx, cy, txt, size, fill, path=SANS_BOLD, stroke=0, stroke_fill=None):
        """Text centred on (cx, cy), its ink box centred, not its line box."""
        f = font(path, size * self.s)
        sw = self.px(stroke) if stroke else 0
        layer, d = self._target(fill)
        d.text((self.px(cx), self.px(cy)), txt, font=f, fill=fill, anchor="mm", stroke_width=sw,
               stroke_fill=stroke_fill)
        self._blend(layer)

    def fit_text(self, cx, cy, txt, size, max_w, fill, path=SANS_BOLD, stroke=0, stroke_fill=None):
        """Like text, shrunk until it is no wider than max_w units."""
        while size > 4:
            f = font(path, size * self.s)
            x0, _, x1, _ = f.getbbox(txt)
            if (x1 - x0) <= max_w * self.s:
                break
            size *= 0.9
        self.text(cx, cy, txt, size, fill, path, stroke, stroke_fill)

    def vgradient(self, x0, y0, x1, y1, top, bottom, r=0):
        """A vertical gradient from top to bottom colour inside a rounded rectangle."""
        w, h = self.px(x1) - self.px(x0), self.px(y1) - self.px(y0)
        if w <= 0 or h <= 0:
            return
        grad = Image.new("RGBA", (1, 256))
        for i in range(256):
            t = i / 255.0
            grad.putpixel((0, i), tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(4)))
        grad = grad.resize((w, h), Image.BILINEAR)
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=self.px(r), fill=255)
        self.img.paste(grad, (self.px(x0), self.px(y0)), mask)

    def paste(self, other, x, y):
        self.img.alpha_composite(other.img, (self.px(x), self.px(y)))


def render(painter, w, h, scale, supersample=2):
    """Draws painter(canvas) at `scale` pixels per design unit, supersampled for smooth edges."""
    c = Canvas(w, h, scale * supersample)
    painter(c)
    out = (max(1, round(w * scale)), max(1, round(h * scale)))
    return shrink(c.img, out)


def shrink(img, size):
    """Scales down; an exact whole factor averages blocks of pixels, which is fast and sharp."""
    if img.size == size:
        return img
    f = img.size[0] // size[0]
    if f > 1 and img.size == (size[0] * f, size[1] * f):
        return img.reduce(f)
    return img.resize(size, Image.LANCZOS)
