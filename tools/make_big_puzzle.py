#!/usr/bin/env python3
"""Writes one large puzzle file for measuring the desktop window's frame rate.

The picture is drawn from overlapping discs and stripes in three colours, the
same for every run. It is not checked for a unique solution: it exists to give
the board a realistic number of cells and clues, not to be played.

    tools/make_big_puzzle.py OUTDIR [WIDTH HEIGHT]    (default 200 x 200; id MOSB0001)
"""
import os
import sys


def main():
    if len(sys.argv) not in (2, 4):
        sys.exit(__doc__.strip())
    out = sys.argv[1]
    w, h = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) == 4 else (200, 200)
    discs = [(0.3, 0.3, 0.22, 1), (0.7, 0.35, 0.18, 2), (0.5, 0.7, 0.25, 3), (0.2, 0.8, 0.12, 2)]
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            v = 0
            for cx, cy, r, c in discs:
                if (x / w - cx) ** 2 + (y / h - cy) ** 2 < r * r:
                    v = c
            if v == 0 and (x + 2 * y) % 17 < 3:
                v = 1 + (x // 23 + y // 29) % 3
            row.append(str(v))
        rows.append('\t\t\t<row y="%d">%s</row>' % (y, " ".join(row)))
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "MOSB0001.xml"), "w") as f:
        f.write("""<?xml version="1.0"?>
<puzzle>
\t<header>
\t\t<guid>mosaro-measure-MOSB0001</guid>
\t\t<serialNumber>0001</serialNumber>
\t\t<builderVersion>make_big_puzzle 1</builderVersion>
\t\t<creationDate>2024-01-01</creationDate>
\t\t<formatVersion major="1" minor="0" />
\t\t<code family="MOS" variant="B" model="color" />
\t\t<properties>
\t\t\t<text name="name">Measure %d x %d</text>
\t\t\t<numeric name="difficulty" value="6" />
\t\t</properties>
\t</header>
\t<data>
\t\t<dimensions width="%d" height="%d" />
\t\t<palette size="4">
\t\t\t<color id="0" rgb="FFFFFF" />
\t\t\t<color id="1" rgb="1F5FA8" />
\t\t\t<color id="2" rgb="E0A020" />
\t\t\t<color id="3" rgb="B8302E" />
\t\t</palette>
\t\t<solution>
%s
\t\t</solution>
\t</data>
</puzzle>
""" % (w, h, w, h, "\n".join(rows)))


if __name__ == "__main__":
    main()
