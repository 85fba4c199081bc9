#!/usr/bin/env python3
"""Every picture, font, sound, particle and layout name that the client's code, its layouts and its
texts ask for is something the build has: a frame of a generated atlas, a generated file, or a
layout under Resources/ui. Reads the sources and the merged manifest that tools/make-assets wrote
beside the generated art; prints each name that is missing with where it is asked for, and exits
with status 1 when there is one.

What counts as asking for a name:
  - a string literal ending in .png/.jpg (a frame or a picture file), .fnt, .plist, .mp3/.ogg/.wav
    or .json in Classes/ and apps/ (comments skipped); a literal with a printf field ("card_%d.png")
    asks for at least one name of that form;
  - a constant of Classes/base/Constants.h with an extension (a layout, a font), and a picture
    constant ("ASS_..."), which the code completes with
    ".png" (a background with ".jpg"), when some other source file uses it; one ending in "_"
    (a prefix completed at run time) asks for at least one frame that starts with it;
  - the two literals of a message box's show(text, "left", "right"), the overload of button frames;
  - a literal given to util_getSprite, util_getAssetName, util_checkHasFrameName or
    createWithSpriteFrameName without its extension;
  - every string value of a layout file ending in .png or .fnt.
"""
import argparse
import glob
import json
import os
import re
import sys

PICTURE = (".png", ".jpg")
SOUND = (".mp3", ".ogg", ".wav")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
FIELD = re.compile(r"%0?\d*(?:d|i|u|s|ld|lld|zu)")
CONSTANT = re.compile(r'constexpr\s+const\s+char\s*\*\s*(\w+)\s*=\s*"([^"]*)"')
FRAME_CALL = re.compile(r'(?:util_getSprite|util_getAssetName|util_checkHasFrameName|createWithSpriteFrameName)'
                        r'\(\s*"([^"]+)"\s*\)')
# MsgBox::show(text, leftFrame, rightFrame): two literals pick the overload that takes frame names.
SHOW_FRAMES = re.compile(r'->show\(\s*[^,()]+(?:\([^()]*\))?\s*,\s*"([^"]*)"\s*,\s*"([^"]*)"\s*\)')
# Layouts of the tables that are being added (each lands with its own): excused while missing.
PENDING = {"talaBar.json", "tldlBar.json", "binhBar.json", "pokerHKBar.json", "slot.json"}
# Names that are not the client's art: examples in the text helpers, the parts of a web address,
# the server's own data, and the engine's demonstration atlas page.
NOT_ASKED = {"a.png_old.png", "abc.png", "NN-name.png", "verNew.json", "system_messages.json"}


def strip_comments(text):
    """The source without its comments, string and character literals kept (a "//" inside one stays)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Have:
    """What the build generated, from the merged manifest, and the layouts there are."""

    def __init__(self, manifest_path, resources):
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
        self.frames = set()
        for names in manifest["atlases"].values():
            self.frames.update(names)
        pages = set()
        for atlas in manifest["atlases"]:
            pages.update({atlas + ".png", atlas + ".plist"})
        self.files = set(manifest["backgrounds"]) | set(manifest["avatars"]) | pages
        self.fonts = {f["file"] if isinstance(f, dict) else f for f in manifest["fonts"]}
        self.sounds = set(manifest["sounds"])
        self.particles = set(manifest["particles"])
        self.layouts = {os.path.relpath(p, resources) for p in glob.glob(os.path.join(resources, "**", "*.json"),
                                                                         recursive=True)}
        self.pictures = self.frames | self.files
        self.resources = resources

    def has(self, name):
        base = os.path.basename(name)
        if FIELD.search(base):
            form = re.compile("^" + FIELD.sub(".+", re.escape(base).replace("\\%", "%")) + "$")
            pool = self.pictures | self.fonts | self.sounds | self.particles
            return any(form.match(x) for x in pool)
        if base.endswith(PICTURE):
            return base in self.pictures
        if base.endswith(".fnt"):
            return base in self.fonts
        if base.endswith(SOUND):
            return base in self.sounds
        if base.endswith(".plist"):
            return base in self.particles or base in self.files or os.path.exists(os.path.join(self.resources, name))
        if base.endswith(".json"):
            return name in self.layouts or "ui/" + base in self.layouts or base in self.layouts
        return True

    def has_frame(self, stem):
        """A name the code completes with ".png" (a background with ".jpg")."""
        return stem + ".png" in self.pictures or stem + ".jpg" in self.pictures

    def has_numbered(self, stem):
        """A name the code completes with a number and ".png" ("ico_card" + 3)."""
        return any(re.fullmatch(re.escape(stem) + r"\d+\.png", x) for x in self.pictures)


def asked_extension(name):
    stem, ext = os.path.splitext(os.path.basename(name))
    return re.fullmatch(r"[\w./%-]+", name) is not None and stem != "" and \
        ext in PICTURE + SOUND + (".fnt", ".plist", ".json")


def check(root, have):
    missing = []
    sources = [p for d in ("Classes", "apps") for p in glob.glob(os.path.join(root, d, "**", "*.*"), recursive=True)
               if p.endswith((".cpp", ".h", ".in"))]
    texts = {p: strip_comments(open(p, encoding="utf-8", errors="replace").read()) for p in sources}
    constants_file = os.path.join(root, "Classes", "base", "Constants.h")

    def where(path, text, needle):
        line = text[:text.find(needle)].count("\n") + 1 if needle in text else 0
        return "%s:%d" % (os.path.relpath(path, root), line)

    for path, text in texts.items():
        if os.sep + "server" + os.sep in path or path == constants_file:
            continue  # the server names its data files, not art; the constants follow
        for literal in LITERAL.findall(text):
            if literal in NOT_ASKED or not asked_extension(literal) or path.endswith("DemoScene.cpp"):
                continue
            if not have.has(literal):
                missing.append('"%s" (%s)' % (literal, where(path, text, '"%s"' % literal)))
        for pair in SHOW_FRAMES.findall(text):
            for frame in pair:
                if frame and frame not in have.frames:
                    missing.append('button frame "%s" of a message box (%s)' % (frame, where(path, text, '"%s"' % frame)))
        for stem in FRAME_CALL.findall(text):
            if not stem.endswith(PICTURE) and not have.has_frame(stem):
                missing.append('frame "%s.png" (%s)' % (stem, where(path, text, '"%s"' % stem)))

    if os.path.exists(constants_file):
        others = "\n".join(t for p, t in texts.items() if p != constants_file and not p.endswith("Constants.cpp"))
        for name, value in CONSTANT.findall(texts[constants_file]):
            if not value or not re.search(r"\b%s\b" % name, others):
                continue  # a constant no other file uses asks for nothing
            if "." in value:
                if asked_extension(value) and not have.has(value) and value not in PENDING | NOT_ASKED:
                    missing.append('"%s" (Constants::%s)' % (value, name))
            elif not name.startswith("ASS_") or name.startswith(("ASS_TEX_", "ASS_SUFFIX_")):
                continue  # only the picture constants name a frame without its extension
            elif value.endswith("_"):
                if not any(x.startswith(value) for x in have.pictures):
                    missing.append('frames starting "%s" (Constants::%s)' % (value, name))
            elif not have.has_frame(value) and not have.has_numbered(value):
                missing.append('frame "%s.png" (Constants::%s)' % (value, name))

    resources = os.path.join(root, "Resources")
    for path in sorted(glob.glob(os.path.join(resources, "ui", "*.json"))):
        with open(path, encoding="utf-8") as f:
            layout = json.load(f)
        stack = [layout]
        while stack:
            node = stack.pop()
            values = node.values() if isinstance(node, dict) else node if isinstance(node, list) else []
            for v in values:
                if isinstance(v, (dict, list)):
                    stack.append(v)
                elif isinstance(v, str) and v.endswith(PICTURE + (".fnt",)) and not have.has(v):
                    missing.append('"%s" (%s)' % (v, os.path.relpath(path, root)))
    # The texts: a picture named in a text (a notice's image) is asked for as well.
    plists = [os.path.join(resources, "localization.plist")] + glob.glob(os.path.join(resources, "texts", "*.plist"))
    for path in plists:
        if not os.path.exists(path):
            continue
        text = open(path, encoding="utf-8").read()
        for value in re.findall(r"<string>([^<]*)</string>", text):
            if asked_extension(value) and value.endswith(PICTURE) and not have.has(value):
                missing.append('"%s" (%s)' % (value, os.path.relpath(path, root)))
    return sorted(set(missing))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", required=True, help="the source tree")
    ap.add_argument("--manifest", required=True, help="the merged manifest beside the generated art")
    args = ap.parse_args()
    have = Have(args.manifest, os.path.join(args.root, "Resources"))
    missing = check(args.root, have)
    for line in missing:
        print("not generated: " + line)
    if missing:
        print("%d name(s) asked for that the build does not have" % len(missing))
        return 1
    print("every picture, font, sound, particle and layout name asked for is there")
    return 0


if __name__ == "__main__":
    sys.exit(main())
