// `mosaro generate --size W H --colors K [--grade G] --seed N --out FILE`:
// writes a fair puzzle made from the seed as the game's puzzle file.
#pragma once

namespace mosaro_driver {

int runGenerate(int argc, char** argv);

}  // namespace mosaro_driver
