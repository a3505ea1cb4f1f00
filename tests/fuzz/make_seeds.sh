#!/bin/sh
# Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/: the
# sample puzzles, and the save, history, view-state and settings files of a
# driver session played on them. Needs the plain build (build/mosaro).
#   tests/fuzz/make_seeds.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
out=tests/fuzz/corpus
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

script=$root/session.mos
echo "install puzzles" > "$script"
echo "setting RulersState 2" >> "$script"
echo "setting Theme dark" >> "$script"
echo "setting Zoom 1.5" >> "$script"
for id in MOSA0001 MOSA0002 MOSA0003 MOSA0004 MOSA0005; do
  cat >> "$script" <<MOS
open $id
frame
set 0 0 1
set 0 1 0
set 1 1 1
mark 1 0 1
recheck checkoff=1 blanks=1
set 2 2 -1
undo
frame 2
background
foreground
MOS
done
"$build/mosaro" run --data-root "$root" --script "$script" > /dev/null

rm -rf "$out"
mkdir -p "$out/puzzle" "$out/save" "$out/history" "$out/settings" "$out/view_state" "$out/open_play_save"
cp puzzles/*.xml "$out/puzzle/"
cp "$root/UserDefault.xml" "$out/settings/UserDefault.xml"
for dir in "$root"/mosaro/puzzles/MOSA00/*; do
  id=$(basename "$dir")
  cp "$dir/save.xml" "$out/save/$id.xml"
  cp "$dir/queue.xml" "$out/history/$id.xml"
  cp "$dir/gui.xml" "$out/view_state/$id.xml"
  # puzzle, save, history, then the bytes that choose the steps
  { cat "$dir/caf.xml"; printf '\n--8<--\n'; cat "$dir/save.xml"; printf '\n--8<--\n'; cat "$dir/queue.xml"
    printf '\n--8<--\n'; printf 'steps:%s' "$id"; } > "$out/open_play_save/$id"
  # the puzzle alone, with no progress
  { cat "$dir/caf.xml"; printf '\n--8<--\n\n--8<--\n\n--8<--\n0123456789abcdef'; } > "$out/open_play_save/$id-fresh"
done
printf '<?xml version="1.0"?>\n<gui>\n\t<Scale value="1.5" />\n\t<Position x="-100" y="300" />\n\t<Cursor row="3" col="4" />\n</gui>\n' > "$out/view_state/cursor.xml"
printf '<?xml version="1.0"?>\n<gui>\n\t<Scale value="2" />\n\t<rulersCrossRow value="4" />\n\t<rulersCrossCol value="-2" />\n\t<panesFreeze value="true" />\n</gui>\n' > "$out/view_state/older_names.xml"

# The importer's readers: the import tests' fixtures and a few small pictures
# (RGBA, palette, grey with alpha, 16-bit), drawn here.
mkdir -p "$out/import_webpbn" "$out/import_non" "$out/import_png"
cp tests/import/fixtures/*.xml "$out/import_webpbn/"
cp tests/import/fixtures/*.non "$out/import_non/"
python3 - "$out/import_png" <<'PY'
import os, struct, sys, zlib
def png(name, width, height, bit_depth, colour_type, rows, plte=b"", trns=b""):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    data = b"".join(b"\0" + r for r in rows)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0))
    if plte: out += chunk(b"PLTE", plte)
    if trns: out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND", b"")
    open(os.path.join(sys.argv[1], name), "wb").write(out)
heart = ["01010", "11111", "11111", "01110", "00100"]
rgb = {"0": b"\xff\xff\xff\xff", "1": b"\xc8\x1e\x1e\xff"}
png("heart-rgba.png", 5, 5, 8, 6, [b"".join(rgb[c] for c in r) for r in heart])
flag = ["001122", "001122", "331122", "331100"]
png("flag-palette.png", 6, 4, 8, 3, [bytes(int(c) for c in r) for r in flag],
    plte=b"\xff\xff\xff\x20\x40\xe0\xe0\x20\x20\x20\xa0\x40")
png("heart-grey-alpha.png", 5, 5, 8, 4, [b"".join(b"\x00\xff" if c == "1" else b"\x80\x00" for c in r) for r in heart])
png("heart-16bit.png", 5, 5, 16, 2, [b"".join(b"\x10\x00\x20\x00\x30\x00" if c == "1" else b"\xff\xff" * 3 for c in r) for r in heart])
PY
echo "seeds written to $out"
