// Writes a puzzle of our own as the game's puzzle file ("caf.xml"): the
// header (id, name, difficulty and a few text properties) and the data
// (dimensions, palette, solution), laid out as the game's files are.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mosaro_driver {

struct CafPuzzle {
    std::string family = "MOS", variant = "G", serial = "0001";  // the id is the three joined
    std::string name;
    std::string builder;        // builderVersion, e.g. "mosaro generate 1"
    std::string creationDate;   // optional
    int difficulty = 0;         // the header's difficulty value; 0 writes none
    std::vector<std::pair<std::string, std::string>> texts;  // further text properties, in order
    int width = 0, height = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB, entry 0 the background
    std::vector<int> solution;      // row-major colour ids
};

std::string cafXml(const CafPuzzle& puzzle);

}  // namespace mosaro_driver
