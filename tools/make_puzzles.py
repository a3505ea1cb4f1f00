#!/usr/bin/env python3
"""Draws the sample puzzles of puzzles/ and writes them as puzzle files.

Every picture is drawn from simple shapes, so the files are reproducible. Each
one is checked by the driver's solver (`mosaro import`, which line-solves the
clues and searches when stuck): a picture is written only when line logic
alone finds it, so every sample can be solved by reasoning, without guessing,
and has exactly one solution.

    tools/make_puzzles.py [OUTDIR] [--mosaro PATH]
        OUTDIR: default puzzles/ beside tools/; PATH: default build/mosaro
"""
import math
import os
import subprocess
import sys
import tempfile

FAMILY = "MOS"
VARIANT = "A"


# --- the check: `mosaro import` and its solver ----------------------------------

def webpbn_xml(pictures):
    """A webpbn puzzle set of (name, palette, grid), each given by its goal
    picture: colour i is drawn with the character str(i)."""
    out = ['<?xml version="1.0"?>', "<puzzleset>"]
    for name, palette, grid in pictures:
        out.append('<puzzle type="grid" backgroundcolor="c0">')
        out.append("<title>%s</title>" % name)
        for i, rgb in enumerate(palette):
            out.append('<color name="c%d" char="%d">%s</color>' % (i, i, rgb))
        out.append('<solution type="goal"><image>')
        out.extend("|%s|" % "".join(str(v) for v in row) for row in grid)
        out.append("</image></solution>")
        out.append("</puzzle>")
    out.append("</puzzleset>")
    return "\n".join(out) + "\n"


def line_solvable(mosaro, pictures):
    """Runs `mosaro import` on the pictures and returns, for each, whether
    its verdict is line-solvable: one solution, found by line logic alone."""
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "pictures.xml")
        with open(source, "w") as f:
            f.write(webpbn_xml(pictures))
        run = subprocess.run([mosaro, "import", source, "--data-root", os.path.join(tmp, "data"),
                              "--family", FAMILY, "--variant", VARIANT, "--serial", "1"],
                             capture_output=True, text=True)
    verdicts = [line for line in run.stdout.splitlines() if line.startswith(FAMILY + VARIANT)]
    if len(verdicts) != len(pictures):
        sys.exit("make_puzzles: mosaro import gave no verdicts:\n" + run.stdout + run.stderr)
    return [": line-solvable" in v for v in verdicts]


# --- pictures ------------------------------------------------------------------

def blank(w, h):
    return [[0] * w for _ in range(h)]


def heart():
    rows = ["01010", "11111", "11111", "01110", "00100"]
    return [[int(ch) for ch in r] for r in rows]


def flower():
    """10 x 10: petals 1, centre 2, stem and leaves 3."""
    rows = [
        "0011011000",
        "0111111100",
        "0112221100",
        "0012221000",
        "0111211100",
        "0011311000",
        "0000300000",
        "0330303300",
        "0033333000",
        "0000300000",
    ]
    return [[int(ch) for ch in r] for r in rows]


def disc(grid, cx, cy, r, colour, ring=None):
    h, w = len(grid), len(grid[0])
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r and (ring is None or d >= r - ring):
                grid[y][x] = colour


def rect(grid, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(grid), y1)):
        for x in range(max(0, x0), min(len(grid[0]), x1)):
            grid[y][x] = colour


def sailboat():
    """20 x 20 in two colours: sails and hull."""
    g = blank(20, 20)
    for y in range(2, 14):  # main sail, a triangle
        for x in range(10 - (y - 1) * 8 // 12, 10):
            g[y][x] = 1
    for y in range(4, 14):  # jib
        for x in range(11, 11 + (y - 3) * 6 // 10):
            g[y][x] = 1
    rect(g, 10, 1, 11, 15, 2)  # mast
    for y in range(15, 18):  # hull
        rect(g, 3 + (y - 15), y, 18 - (y - 15), y + 1, 2)
    rect(g, 0, 19, 20, 20, 1)  # water line
    return g


def sunset(w=50, h=50):
    """Sky bands, a sun with a ring, hills and a house: seven colours."""
    g = blank(w, h)
    for y in range(h // 2):  # sky: two colours in bands
        rect(g, 0, y, w, y + 1, 1 if y < 12 else 2)
    for cx, cy, r in ((10, 6, 4), (16, 8, 3.5), (30, 14, 3)):  # clouds
        disc(g, cx, cy, r, 0)
    disc(g, w * 0.68, h * 0.30, h * 0.16, 3)
    disc(g, w * 0.68, h * 0.30, h * 0.16 + 2, 4, ring=1.5)
    for x in range(w):  # two hills
        top1 = int(h * 0.55 + 6 * math.sin(x / 7.0))
        top2 = int(h * 0.70 + 4 * math.cos(x / 5.0 + 1))
        for y in range(top1, h):
            g[y][x] = 5
        for y in range(top2, h):
            g[y][x] = 6
    rect(g, 8, 28, 20, 38, 7)  # house
    for i in range(7):  # roof
        rect(g, 8 + i, 27 - i, 20 - i, 28 - i, 4)
    rect(g, 12, 33, 15, 38, 1)  # door
    return g


def mosaic(w=100, h=100):
    """A tiled pattern of rings, diamonds and bars in five colours."""
    g = blank(w, h)
    for ty in range(0, h, 20):
        for tx in range(0, w, 20):
            kind = (tx // 20 + ty // 20) % 3
            colour = 1 + (tx // 20 * 2 + ty // 20) % 5
            if kind == 0:
                for y in range(ty, ty + 20):
                    for x in range(tx, tx + 20):
                        d = math.hypot(x - tx - 9.5, y - ty - 9.5)
                        if 4 <= d <= 8.5:
                            g[y][x] = colour
                        elif d < 2.5:
                            g[y][x] = 1 + colour % 5
            elif kind == 1:
                for y in range(ty, ty + 20):
                    for x in range(tx, tx + 20):
                        d = abs(x - tx - 9.5) + abs(y - ty - 9.5)
                        if d <= 8:
                            g[y][x] = colour if d > 3 else 1 + (colour + 1) % 5
            else:
                for y in range(ty + 2, ty + 18):
                    for x in range(tx + 2, tx + 18):
                        if (y - ty) % 5 != 1:
                            g[y][x] = colour if (x - tx) < 10 else 1 + (colour + 2) % 5
    return g


PALETTES = {
    "mono": ["FFFFFF", "202020"],
    "flower": ["FFFFFF", "E03C8A", "F5C400", "2E8B3A"],
    "boat": ["FFFFFF", "E9C46A", "8B4513"],
    "sunset": ["FFFFFF", "9FD3F0", "6CB4E4", "FFD23F", "F28C28", "4E9F3D", "2D6A2E", "B3412F"],
    "mosaic": ["FFFFFF", "1F4E79", "C0392B", "F1C40F", "27AE60", "8E44AD"],
}

# (serial, name, difficulty, palette, picture)
PUZZLES = [
    ("0001", "Heart", 1, "mono", heart),
    ("0002", "Flower", 2, "flower", flower),
    ("0003", "Sailboat", 3, "boat", sailboat),
    ("0004", "Sunset over the hills", 5, "sunset", sunset),
    ("0005", "Mosaic", 6, "mosaic", mosaic),
]


def puzzle_xml(serial, name, difficulty, palette, grid):
    h, w = len(grid), len(grid[0])
    out = ['<?xml version="1.0"?>', "<puzzle>", "\t<header>"]
    out.append("\t\t<guid>mosaro-sample-%s%s%s</guid>" % (FAMILY, VARIANT, serial))
    out.append("\t\t<serialNumber>%s</serialNumber>" % serial)
    out.append("\t\t<builderVersion>make_puzzles 1</builderVersion>")
    out.append("\t\t<creationDate>2024-01-01</creationDate>")
    out.append('\t\t<formatVersion major="1" minor="0" />')
    out.append('\t\t<code family="%s" variant="%s" model="%s" />' % (FAMILY, VARIANT, "mono" if len(palette) == 2 else "color"))
    out.append("\t\t<properties>")
    out.append('\t\t\t<text name="name">%s</text>' % name)
    out.append('\t\t\t<numeric name="difficulty" value="%d" />' % difficulty)
    out.append("\t\t</properties>")
    out.append("\t</header>")
    out.append("\t<data>")
    out.append('\t\t<dimensions width="%d" height="%d" />' % (w, h))
    out.append('\t\t<palette size="%d">' % len(palette))
    for i, rgb in enumerate(palette):
        out.append('\t\t\t<color id="%d" rgb="%s" />' % (i, rgb))
    out.append("\t\t</palette>")
    out.append("\t\t<solution>")
    for y, row in enumerate(grid):
        out.append('\t\t\t<row y="%d">%s</row>' % (y, " ".join(str(v) for v in row)))
    out.append("\t\t</solution>")
    out.append("\t</data>")
    out.append("</puzzle>")
    return "\n".join(out) + "\n"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    args = sys.argv[1:]
    mosaro = os.path.join(root, "build", "mosaro")
    if "--mosaro" in args:
        at = args.index("--mosaro")
        mosaro = args[at + 1]
        del args[at:at + 2]
    outdir = args[0] if args else os.path.join(root, "puzzles")
    os.makedirs(outdir, exist_ok=True)
    drawn = []
    for serial, name, difficulty, pal, draw in PUZZLES:
        grid = draw()
        palette = PALETTES[pal]
        used = {v for r in grid for v in r}
        assert max(used) < len(palette), name
        drawn.append((serial, name, difficulty, palette, grid))
    solvable = line_solvable(mosaro, [(name, palette, grid) for _, name, _, palette, grid in drawn])
    ok = True
    for (serial, name, difficulty, palette, grid), fair in zip(drawn, solvable):
        pid = FAMILY + VARIANT + serial
        print("%s %-24s %3dx%-3d colours %d  %s" % (pid, name, len(grid[0]), len(grid), len(palette) - 1,
                                                   "line-solvable" if fair else "NOT line-solvable"))
        if not fair:
            ok = False
            continue
        with open(os.path.join(outdir, pid + ".xml"), "w") as f:
            f.write(puzzle_xml(serial, name, difficulty, palette, grid))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
