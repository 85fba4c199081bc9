#!/usr/bin/python3
"""Draws every picture, font, sound and particle file the client names, from manifest.json, into
an output folder: one folder per screen density ("@1x" .. "@8x") with the atlases, backgrounds and
fonts, and "shared" with the sounds and particle files. The same inputs give the same bytes."""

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
import backgrounds  # noqa: E402
import fonts  # noqa: E402
import frames  # noqa: E402
import particles  # noqa: E402
import sounds  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", help="output folder")
    ap.add_argument("--manifest", default=os.path.join(HERE, "manifest.json"))
    ap.add_argument("--same-as", metavar="DIR",
                    help="build into a scratch folder and fail unless every file equals the one in DIR")
    ap.add_argument("--only", choices=["atlases", "fonts", "backgrounds", "sounds", "particles"],
                    action="append", help="build only these parts (default: all)")
    args = ap.parse_args()
    if bool(args.out) == bool(args.same_as):
        ap.error("give either --out or --same-as")
    with open(args.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    if args.same_as:
        with tempfile.TemporaryDirectory() as scratch:
            build(manifest, os.path.join(scratch, "out"), args.only)
            return compare(os.path.join(scratch, "out"), args.same_as)
    prepare(args.out)
    start = time.monotonic()
    build(manifest, args.out, args.only)
    print("make-assets: wrote %s in %.1f s" % (args.out, time.monotonic() - start))
    return 0


MARK = ".made-by-make-assets"


def prepare(out):
    """Empties the output folder so no file of an earlier manifest lingers; a folder that this tool
    did not make is never emptied."""
    if os.path.isdir(out) and os.listdir(out):
        if not os.path.exists(os.path.join(out, MARK)):
            raise SystemExit("make-assets: %s is not empty and was not made by this tool; not touching it" % out)
        shutil.rmtree(out)
    os.makedirs(out)
    with open(os.path.join(out, MARK), "w") as f:
        f.write("This folder is rebuilt by tools/make-assets; anything put here is lost.\n")


def listing(root):
    out = []
    for d, _, files in os.walk(root):
        out += [os.path.relpath(os.path.join(d, f), root) for f in files if f != MARK]
    return sorted(out)


def compare(fresh, old):
    a, b = listing(fresh), listing(old)
    bad = sorted(set(a) ^ set(b))
    bad += [f for f in a if f in b and not filecmp.cmp(os.path.join(fresh, f), os.path.join(old, f), shallow=False)]
    for f in bad:
        print("make-assets: %s differs between two runs" % f)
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
    parts = set(only or ["atlases", "fonts", "backgrounds", "sounds", "particles"])
    shared = os.path.join(out, "shared")
    work = []
    if "atlases" in parts:
        # The largest atlases first, so no process is left with a big one at the end.
        for name in sorted(manifest["atlases"], key=lambda n: -len(manifest["atlases"][n])):
            work.append((make_atlas, (name, manifest["atlases"][name], densities, out, master)))
    if "fonts" in parts:
        work += [(fonts.build, (spec, densities, out)) for spec in manifest["fonts"]]
    if "backgrounds" in parts:
        work += [(backgrounds.build, (name, densities, out)) for name in manifest["backgrounds"]]
    if "sounds" in parts:
        work.append((sounds.build, (manifest["sounds"], shared)))
    if "particles" in parts:
        work.append((particles.build, (manifest["particles"], shared)))
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        for job in [pool.submit(fn, *args) for fn, args in work]:
            job.result()


if __name__ == "__main__":
    sys.exit(main())
