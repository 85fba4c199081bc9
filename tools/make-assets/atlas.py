"""Packs frames into one page per density and writes the page with its frame list (format 2
property list: frame, offset, rotated, sourceColorRect, sourceSize)."""

import os
from xml.sax.saxutils import escape

from PIL import Image

import paint

PADDING = 2  # pixels between frames, so filtering never bleeds a neighbour in
# The largest density doubles the design size; its dialog panels need a page wider than 4096.
MAX_SIDE = 8192


def pot(v):
    p = 64
    while p < v:
        p *= 2
    return p


def skyline_fit(sky, i, w, width):
    """Lowest y at which a w-wide rectangle fits with its left edge at segment i; None past the edge."""
    x = sky[i][0]
    if x + w > width:
        return None
    y, left, j = 0, w, i
    while left > 0:
        y = max(y, sky[j][1])
        left -= sky[j][2]
        j += 1
    return y


def pack_into(sizes, width):
    sky = [(0, 0, width)]  # (x, y, w) segments of the top edge of what is placed
    where = {}
    bottom = 0
    for name, w, h in sizes:
        pw, ph = w + PADDING, h + PADDING
        best = None
        for i in range(len(sky)):
            y = skyline_fit(sky, i, pw, width)
            if y is not None and (best is None or (y + ph, sky[i][0]) < (best[1] + ph, best[0])):
                best = (sky[i][0], y)
        x, y = best
        where[name] = (x + PADDING, y + PADDING)
        bottom = max(bottom, y + ph)
        new = [(x, y + ph, pw)]
        for sx, sy, sw in sky:
            if sx + sw <= x or sx >= x + pw:
                new.append((sx, sy, sw))
            else:
                if sx < x:
                    new.append((sx, sy, x - sx))
                if sx + sw > x + pw:
                    new.append((x + pw, sy, sx + sw - x - pw))
        new.sort()
        merged = []
        for seg in new:
            if merged and merged[-1][1] == seg[1] and merged[-1][0] + merged[-1][2] == seg[0]:
                merged[-1] = (merged[-1][0], seg[1], merged[-1][2] + seg[2])
            else:
                merged.append(seg)
        sky = merged
    return where, bottom + PADDING


def pack(sizes):
    """sizes: [(name, w, h)] -> (page w, page h, {name: (x, y)}), packed on a skyline, tallest
    first with names breaking ties, on the narrowest power-of-two width that keeps the page no
    taller than it is wide."""
    order = sorted(sizes, key=lambda t: (-t[2], -t[1], t[0]))
    area = sum((w + PADDING) * (h + PADDING) for _, w, h in sizes)
    widest = max(w for _, w, _ in sizes) + 2 * PADDING
    width = max(pot(int(area ** 0.5)), pot(widest))
    while True:
        where, height = pack_into(order, width)
        if height <= width or width >= MAX_SIDE:
            break
        width *= 2
    height = (height + 3) // 4 * 4
    if width > MAX_SIDE or height > MAX_SIDE:
        raise SystemExit("make-assets: atlas page %dx%d is larger than %d" % (width, height, MAX_SIDE))
    return width, height, where


def plist_frames(texture, frames, page_size):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for name in sorted(frames):
        x, y, w, h = frames[name]
        lines += ['        <key>%s</key>' % escape(name), '        <dict>',
                  '            <key>frame</key>', '            <string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                  '            <key>offset</key>', '            <string>{0,0}</string>',
                  '            <key>rotated</key>', '            <false/>',
                  '            <key>sourceColorRect</key>', '            <string>{{0,0},{%d,%d}}</string>' % (w, h),
                  '            <key>sourceSize</key>', '            <string>{%d,%d}</string>' % (w, h),
                  '        </dict>']
    lines += ['    </dict>', '    <key>metadata</key>', '    <dict>',
              '        <key>format</key>', '        <integer>2</integer>',
              '        <key>realTextureFileName</key>', '        <string>%s</string>' % escape(texture),
              '        <key>size</key>', '        <string>{%d,%d}</string>' % page_size,
              '        <key>textureFileName</key>', '        <string>%s</string>' % escape(texture),
              '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(lines)


def build(name, frames, densities, out_dir, master_scale):
    """frames: [(frame name, (w, h) in design units, painter)]. Draws each frame once at the
    largest density and scales it down for the others."""
    seen = set()
    masters = {}
    for fname, (w, h), painter in frames:
        if fname in seen:
            raise SystemExit("make-assets: frame %s appears twice in atlas %s" % (fname, name))
        seen.add(fname)
        ss = 2 if w * h * master_scale * master_scale < 4000000 else 1  # smooth edges, bounded memory
        masters[fname] = ((w, h), paint.render(painter, w, h, master_scale, ss))
    for folder, scale in densities:
        sized = {}
        for fname, ((w, h), img) in masters.items():
            size = (max(1, round(w * scale)), max(1, round(h * scale)))
            sized[fname] = paint.shrink(img, size)
        pw, ph, where = pack([(f, im.size[0], im.size[1]) for f, im in sized.items()])
        page = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
        rects = {}
        for fname in sorted(sized):
            x, y = where[fname]
            page.paste(sized[fname], (x, y))
            rects[fname] = (x, y) + sized[fname].size
        d = os.path.join(out_dir, folder)
        os.makedirs(d, exist_ok=True)
        page.save(os.path.join(d, name + ".png"), compress_level=3)
        with open(os.path.join(d, name + ".plist"), "w", encoding="utf-8") as f:
            f.write(plist_frames(name + ".png", rects, (pw, ph)))
