#!/usr/bin/python3
"""Draws every picture, font, sound and particle file the client names, from manifest.json, into
an output folder: one folder per screen density ("@1x" .. "@8x") with the atlases, backgrounds and
fonts, "shared" with the sounds and particle files, and "avt" with the player pictures. The same inputs give the same bytes."""

import argparse
import concurrent.futures
import filecmp
import json
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # the build never writes into the source tree
sys.path.insert(0, HERE)

import atlas  # noqa: E402
import avatars  # noqa: E402
import backgrounds  # noqa: E402
import fonts  # noqa: E402
import frames  # noqa: E402
import particles  # noqa: E402
import sounds  # noqa: E402


PARTS = ["atlases", "fonts", "backgrounds", "avatars", "sounds", "particles"]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", help="output folder (emptied first)")
    ap.add_argument("--manifest", default=os.path.join(HERE, "manifest.json"))
    ap.add_argument("--same-as", metavar="DIR",
                    help="build into a scratch folder and fail unless every file equals the one in DIR")
    ap.add_argument("--game", action="append", default=[], metavar="NAME",
                    help="a game of the games list: merge games/NAME.json into the manifest when it exists")
    ap.add_argument("--only", choices=PARTS,
                    action="append", help="build only these parts (default: all)")
    args = ap.parse_args()
    if bool(args.out) == bool(args.same_as):
        ap.error("give either --out or --same-as")
    manifest = load_manifest(args.manifest, args.game)
    if args.same_as:
        with tempfile.TemporaryDirectory() as scratch:
            build(manifest, os.path.join(scratch, "out"), args.only)
            return compare(os.path.join(scratch, "out"), args.same_as)
    prepare(args.out)
    start = time.monotonic()
    build(manifest, args.out, args.only)
    print("make-assets: wrote %s in %.1f s" % (args.out, time.monotonic() - start))
    return 0


def merge_game(manifest, path, fail):
    """Adds a game's own frames (by atlas, new atlases too), backgrounds, fonts, sounds and particle
    files to the manifest."""
    try:
        with open(path, encoding="utf-8") as f:
            part = json.load(f)
    except (OSError, ValueError) as e:
        fail("%s: %s" % (path, e))
    if not isinstance(part, dict):
        fail("%s: not an object" % path)
    for key, value in part.items():
        if key == "atlases" and isinstance(value, dict):
            for atlas_name, names in value.items():
                if not isinstance(names, list):
                    fail("%s: atlas %s must be a list of frames" % (path, atlas_name))
                manifest["atlases"].setdefault(atlas_name, []).extend(names)
        elif key in ("backgrounds", "fonts", "avatars", "sounds", "particles") and isinstance(value, list):
            manifest[key].extend(value)
        else:
            fail("%s: %r is not a list of a manifest part" % (path, key))


def load_manifest(path, games=()):
    """The manifest with the games' own parts, checked, so a slip in it is named instead of failing
    deep inside a painter."""
    def fail(why):
        raise SystemExit("make-assets: %s: %s" % (path, why))
    try:
        with open(path, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError) as e:
        fail(str(e))
    for game in games:
        part = os.path.join(HERE, "games", game + ".json")
        if os.path.exists(part):
            if "atlases" not in manifest:
                fail('no "atlases"')
            merge_game(manifest, part, fail)
    lists = ["backgrounds", "fonts", "avatars", "sounds", "particles"]
    for key in ["densities", "atlases"] + lists:
        if key not in manifest:
            fail('no "%s"' % key)
    if not manifest["densities"] or not all(isinstance(v, (int, float)) and v > 0
                                            for v in manifest["densities"].values()):
        fail("densities must map folder names to positive scales")
    owner = {}
    for atlas_name, names in manifest["atlases"].items():
        for name in names:
            if not isinstance(name, str) or not name.endswith(".png") or "/" in name:
                fail("atlas %s: frame %r must be a file name ending in .png" % (atlas_name, name))
            if name in owner:
                fail("frame %s is in both %s and %s" % (name, owner[name], atlas_name))
            owner[name] = atlas_name
    for font in manifest["fonts"]:
        if not str(font.get("file", "")).endswith(".fnt") or not font.get("size", 0) > 0:
            fail("font %r needs a .fnt file name and a positive size" % (font,))
    for key in ["backgrounds", "avatars", "sounds", "particles"]:
        for name in manifest[key]:
            if not isinstance(name, str) or "/" in name or "." not in name:
                fail("%s: %r is not a file name" % (key, name))
    return manifest


MARK = ".made-by-make-assets"


def prepare(out):
    """Empties the output folder so no file of an earlier manifest lingers; a folder that this tool
    did not make is never emptied."""
    if os.path.isdir(out) and os.listdir(out):
        if not os.path.exists(os.path.join(out, MARK)):
            raise SystemExit("make-assets: %s is not empty and was not made by this tool; not touching it" % out)
        shutil.rmtree(out)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, MARK), "w") as f:
        f.write("This folder is rebuilt by tools/make-assets; anything put here is lost.\n")


def listing(root):
    out = []
    for d, _, files in os.walk(root):
        # Dot files are the tool's and the build's own marks, not assets.
        out += [os.path.relpath(os.path.join(d, f), root) for f in files if not f.startswith(".")]
    return sorted(out)


def compare(fresh, old):
    a, b = listing(fresh), listing(old)
    bad = []
    for f in sorted(set(a) ^ set(b)):
        print("make-assets: %s is made by only one of the two runs" % f)
        bad.append(f)
    for f in a:
        if f in b and not filecmp.cmp(os.path.join(fresh, f), os.path.join(old, f), shallow=False):
            print("make-assets: %s differs between two runs" % f)
            bad.append(f)
    if not a:
        print("make-assets: nothing was built")
        return 1
    print("make-assets: %d files, %d differ" % (len(a), len(bad)))
    return 1 if bad else 0


def make_atlas(name, names, densities, out, master):
    atlas.build(name, [frames.make(n) for n in names], densities, out, master)


def build(manifest, out, only):
    """Runs every piece of work in a few processes; each writes files of its own, so the order in
    which they finish changes nothing."""
    densities = sorted(manifest["densities"].items(), key=lambda kv: kv[1])
    master = densities[-1][1]
    parts = set(only or PARTS)
    shared = os.path.join(out, "shared")
    work = []
    if "atlases" in parts:
        # The largest atlases first, so no process is left with a big one at the end.
        for name in sorted(manifest["atlases"], key=lambda n: -len(manifest["atlases"][n])):
            work.append((make_atlas, (name, manifest["atlases"][name], densities, out, master)))
    if "fonts" in parts:
        work += [(fonts.build, (font, densities, out)) for font in manifest["fonts"]]
    if "backgrounds" in parts:
        work += [(backgrounds.build, (name, densities, out)) for name in manifest["backgrounds"]]
    if "avatars" in parts:
        work.append((avatars.build, (manifest["avatars"], os.path.join(out, "avt"))))
    if "sounds" in parts:
        work.append((sounds.build, (manifest["sounds"], shared)))
    if "particles" in parts:
        work.append((particles.build, (manifest["particles"], shared)))
    # What was made, whole (the games' parts merged): the tests check the atlases against it.
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1, sort_keys=True)
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        for job in [pool.submit(fn, *args) for fn, args in work]:
            job.result()


if __name__ == "__main__":
    sys.exit(main())
