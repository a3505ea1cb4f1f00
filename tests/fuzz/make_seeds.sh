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
echo "seeds written to $out"
