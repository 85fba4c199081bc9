"""Bitmap fonts in the AngelCode text format, rendered from the system's DejaVu faces, one page per
font and density. Plain fonts are white so a label's colour tints them; the effect and slot fonts
carry their own gold with a dark outline."""

import os
import unicodedata

from PIL import Image, ImageDraw

import atlas
import paint
import palette as P

VOWELS = "aăâeêioôơuưy"
TONES = ["\u0300", "\u0301", "\u0303", "\u0309", "\u0323"]  # grave, acute, tilde, hook above, dot below
EXTRA = "đĐ–—‘’“”…•€₫‰×÷°±·«»©®™√←→↑↓★☆♠♣♦♥✓\ufffd"  # U+FFFD: what damaged text shows


def vietnamese_letters():
    out = []
    for v in VOWELS + VOWELS.upper():
        out.append(v)
        for t in TONES:
            out.append(unicodedata.normalize("NFC", v + t))
    out += ["đ", "Đ"]
    return out


def charset():
    chars = [chr(c) for c in range(0x20, 0x7F)]
    chars += [chr(c) for c in range(0xA0, 0x100)]
    chars += vietnamese_letters() + list(EXTRA)
    chars += [chr(c) for c in range(0x1EA0, 0x1EFA)]  # the whole Vietnamese block
    return sorted(set(chars))


def glyph(f, ch, fill, stroke, stroke_fill):
    x0, y0, x1, y1 = f.getbbox(ch, anchor="ls", stroke_width=stroke)
    if x1 <= x0 or y1 <= y0:
        return None, (0, 0, 0, 0)
    img = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((-x0, -y0), ch, font=f, fill=fill, anchor="ls", stroke_width=stroke,
                             stroke_fill=stroke_fill)
    return img, (x0, y0, x1, y1)


def build(font, densities, out_dir):
    """font: {"file": "myriadNormal.fnt", "size": units, "face": "sans"|"bold", "style": "plain"|"gold"}"""
    stem = font["file"][:-4]
    path = paint.SANS_BOLD if font.get("face") == "bold" else paint.SANS
    gold = font.get("style") == "gold"
    chars = charset()
    for folder, scale in densities:
        px = max(6, round(font["size"] * scale))
        f = paint.font(path, px)
        ascent, descent = f.getmetrics()
        # Vietnamese capitals stack two marks above the face's ascent; the line starts above the
        # tallest of them, so no glyph reaches into the line before it.
        ascent = max([ascent] + [-f.getbbox(ch, anchor="ls")[1] for ch in chars])
        stroke = max(1, round(px / 14)) if gold else 0
        fill = P.LETTER_GOLD if gold else P.WHITE
        entries, images = [], {}
        for ch in chars:
            img, (x0, y0, _, _) = glyph(f, ch, fill, stroke, P.LETTER_EDGE)
            adv = int(round(f.getlength(ch))) + stroke
            key = "%d" % ord(ch)
            if img is not None:
                images[key] = img
            entries.append((ord(ch), key, x0 + stroke, ascent + y0, adv))
        pw, ph, where = atlas.pack([(k, im.size[0], im.size[1]) for k, im in images.items()])
        page = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
        for k in sorted(images):
            page.paste(images[k], where[k])
        page_file = stem + ".png"
        lines = ['info face="DejaVu Sans%s" size=%d bold=%d italic=0 charset="" unicode=1 stretchH=100 '
                 'smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d outline=%d'
                 % (" Bold" if path == paint.SANS_BOLD else "", px, 1 if path == paint.SANS_BOLD else 0,
                    atlas.PADDING, atlas.PADDING, stroke),
                 "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
                 % (ascent + descent + 2 * stroke, ascent + stroke, pw, ph),
                 'page id=0 file="%s"' % page_file,
                 "chars count=%d" % len(entries)]
        for code, key, xo, yo, adv in entries:
            if key in images:
                x, y = where[key]
                w, h = images[key].size
            else:
                x = y = w = h = 0
            lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
                         % (code, x, y, w, h, xo, yo + stroke, adv))
        d = os.path.join(out_dir, folder)
        os.makedirs(d, exist_ok=True)
        page.save(os.path.join(d, page_file), compress_level=3)
        with open(os.path.join(d, font["file"]), "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
