/*
 * Builds the puzzle's XML in memory, header first and then data, and returns it as text; saving it
 * is left to the caller. The solution must hold at least width times height entries, as the grid
 * loop reads that many.
 */
#include "tools/mosaro/CafWriter.h"

#include <cstdio>

#include <pugixml.hpp>

#include "engine/platform/FileUtils.h"

namespace mosaro_driver {

std::string cafXml(const CafPuzzle& p) {
    // The defaults give "MOSG0001", and so the guid "mosaro-MOSG0001".
    const std::string id = p.family + p.variant + p.serial;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("puzzle");
    pugi::xml_node header = root.append_child("header");
    header.append_child("guid").text().set(("mosaro-" + id).c_str());
    header.append_child("serialNumber").text().set(p.serial.c_str());
    header.append_child("builderVersion").text().set(p.builder.c_str());
    if (!p.creationDate.empty()) header.append_child("creationDate").text().set(p.creationDate.c_str());
    pugi::xml_node version = header.append_child("formatVersion");
    version.append_attribute("major") = 1;
    version.append_attribute("minor") = 0;
    pugi::xml_node code = header.append_child("code");
    code.append_attribute("family") = p.family.c_str();
    code.append_attribute("variant") = p.variant.c_str();
    // Entry 0 is the background, so two entries mean one colour to paint with, which is "mono";
    // other sizes are written as "color".
    code.append_attribute("model") = p.palette.size() == 2 ? "mono" : "color";
    pugi::xml_node properties = header.append_child("properties");
    auto text = [&](const std::string& name, const std::string& value) {
        pugi::xml_node t = properties.append_child("text");
        t.append_attribute("name") = name.c_str();
        t.text().set(value.c_str());
    };
    text("name", p.name);
    for (const auto& [name, value] : p.texts) text(name, value);
    if (p.difficulty) {
        pugi::xml_node d = properties.append_child("numeric");
        d.append_attribute("name") = "difficulty";
        d.append_attribute("value") = p.difficulty;
    }

    pugi::xml_node data = root.append_child("data");
    pugi::xml_node dims = data.append_child("dimensions");
    dims.append_attribute("width") = p.width;
    dims.append_attribute("height") = p.height;
    pugi::xml_node palette = data.append_child("palette");
    palette.append_attribute("size") = int(p.palette.size());
    for (size_t i = 0; i < p.palette.size(); ++i) {
        // Six digits and the terminator need 7 bytes. The mask drops the top byte, which would
        // otherwise add digits: 0xFF12AB34 is written as "12AB34".
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", unsigned(p.palette[i] & 0xFFFFFF));
        pugi::xml_node c = palette.append_child("color");
        c.append_attribute("id") = int(i);
        c.append_attribute("rgb") = hex;
    }
    pugi::xml_node grid = data.append_child("solution");
    for (int y = 0; y < p.height; ++y) {
        std::string cells;
        // Row-major: with width 5, x 3 of row 2 is entry 13. The cast comes before the product so
        // that it is computed in size_t.
        for (int x = 0; x < p.width; ++x) cells += (x ? " " : "") + std::to_string(p.solution[size_t(y) * p.width + x]);
        pugi::xml_node row = grid.append_child("row");
        row.append_attribute("y") = y;
        row.text().set(cells.c_str());
    }
    return eng::FileUtils::xmlToString(doc);
}

}  // namespace mosaro_driver
