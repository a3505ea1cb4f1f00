// `mosaro generate --size W H --colors K [--grade G] --seed N --out FILE`:
// writes a fair puzzle made from the seed as the game's puzzle file.
#pragma once

namespace mosaro_driver {

int runGenerate(int argc, char** argv);

// `mosaro measure-puzzle --size W H --out FILE`: a large puzzle (id MOSB0001,
// up to 1000 x 1000) for measuring the desktop window's frame rate, the same
// picture for every run: overlapping discs and stripes in three colours, not
// checked for a unique solution (it gives the board a realistic number of
// cells and clues, it is not meant to be played).
int runMeasurePuzzle(int argc, char** argv);

}  // namespace mosaro_driver
