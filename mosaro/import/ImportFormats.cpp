#include "tools/mosaro/ImportFormats.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace mosaro_driver {

using mosaro_solver::Clue;
using mosaro_solver::LineClues;

namespace {

constexpr int kMaxSide = 1000;                                 // what the puzzle file reader accepts
constexpr int kMaxColors = mosaro_solver::kMaxColors - 1;      // besides the background
constexpr int kDefaultPictureSide = 200;

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// A whole decimal number in [lo, hi], nothing else around it but spaces.
bool parseNumber(const std::string& text, long lo, long hi, long& value) {
    const std::string t = trim(text);
    if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    value = v;
    return true;
}

// Clues and goal agree, clues come from the goal when the file gave none,
// and the result is a puzzle the solver takes; otherwise the error is set.
void finish(ImportedPuzzle& p, const std::string& where) {
    if (!p.error.empty()) return;
    mosaro_solver::Puzzle& q = p.puzzle;
    q.colors = int(p.palette.size());
    if (!p.goal.empty()) {
        mosaro_solver::Puzzle fromGoal = mosaro_solver::puzzleOfGrid(p.goal, q.width, q.height, q.colors);
        if (q.rows.empty() && q.columns.empty()) {
            q = fromGoal;
        } else if (!(q.rows == fromGoal.rows && q.columns == fromGoal.columns)) {
            p.error = where + ": the solution does not match the clues";
            return;
        }
    }
    if (q.colors - 1 > kMaxColors) {
        p.error = where + ": more than " + std::to_string(kMaxColors) + " colours";
        return;
    }
    if (q.width > kMaxSide || q.height > kMaxSide) {
        p.error = where + ": larger than " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
        return;
    }
    std::string problem = mosaro_solver::checkPuzzle(q);
    if (!problem.empty()) p.error = where + ": " + problem;
}

ImportedPuzzle failed(const std::string& error) {
    ImportedPuzzle p;
    p.error = error;
    return p;
}

std::string stemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// --- XML: line numbers ---------------------------------------------------------

class Lines {
public:
    explicit Lines(const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') breaks_.push_back(long(i));
    }
    long of(ptrdiff_t offset) const {
        return long(std::lower_bound(breaks_.begin(), breaks_.end(), long(offset)) - breaks_.begin()) + 1;
    }

private:
    std::vector<long> breaks_;
};

struct XmlFile {
    const std::string& path;
    const Lines& lines;
    std::string at(const pugi::xml_node& n) const { return path + ":" + std::to_string(lines.of(n.offset_debug())); }
};

// "fff", "ffffff" or with a leading '#'.
bool parseRgb(const std::string& text, uint32_t& rgb) {
    std::string t = trim(text);
    if (!t.empty() && t[0] == '#') t.erase(0, 1);
    if ((t.size() != 3 && t.size() != 6) ||
        !std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    if (t.size() == 3) t = std::string{t[0], t[0], t[1], t[1], t[2], t[2]};
    rgb = uint32_t(std::strtoul(t.c_str(), nullptr, 16));
    return true;
}

// --- webpbn XML ----------------------------------------------------------------

ImportedPuzzle readWebpbnPuzzle(const pugi::xml_node& node, const XmlFile& f, int index) {
    ImportedPuzzle p;
    p.name = trim(node.child("title").text().get());
    if (p.name.empty()) p.name = stemOf(f.path) + (index > 0 ? " " + std::to_string(index + 1) : "");
    p.author = trim(node.child("author").text().get());
    p.source = trim(node.child("source").text().get());
    const std::string type = node.attribute("type").as_string("grid");
    if (type != "grid") return failed(f.at(node) + ": puzzle type \"" + type + "\" is not a grid");

    // Colours by name in order of definition; white and black exist unless
    // the file says otherwise.
    struct Named {
        std::string name;
        uint32_t rgb;
        char symbol;
    };
    std::vector<Named> colors = {{"white", 0xFFFFFF, '.'}, {"black", 0x000000, 'X'}};
    auto find = [&](const std::string& name) {
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i].name == name) return int(i);
        return -1;
    };
    for (pugi::xml_node c : node.children("color")) {
        const std::string name = c.attribute("name").as_string();
        uint32_t rgb = 0;
        if (name.empty()) return failed(f.at(c) + ": colour without a name");
        if (!parseRgb(c.text().get(), rgb)) return failed(f.at(c) + ": colour \"" + name + "\" is not a hex RGB value");
        const std::string ch = c.attribute("char").as_string();
        const int i = find(name);
        Named named{name, rgb, ch.size() == 1 ? ch[0] : (i >= 0 ? colors[size_t(i)].symbol : '\0')};
        if (i >= 0) colors[size_t(i)] = named;
        else colors.push_back(named);
    }
    const int background = find(node.attribute("backgroundcolor").as_string("white"));
    const int defaultColor = find(node.attribute("defaultcolor").as_string("black"));
    if (background < 0) return failed(f.at(node) + ": the background colour is not defined");

    // Clues keep the index into `colors` until the palette is known.
    std::vector<LineClues> rows, columns;
    bool haveRows = false, haveColumns = false;
    for (pugi::xml_node clues : node.children("clues")) {
        const std::string kind = clues.attribute("type").as_string();
        if (kind != "rows" && kind != "columns") return failed(f.at(clues) + ": clues of type \"" + kind + "\"");
        std::vector<LineClues>& lines = kind == "rows" ? rows : columns;
        (kind == "rows" ? haveRows : haveColumns) = true;
        lines.clear();
        for (pugi::xml_node line : clues.children("line")) {
            LineClues l;
            for (pugi::xml_node count : line.children("count")) {
                long n = 0;
                if (!parseNumber(count.text().get(), 1, kMaxSide, n))
                    return failed(f.at(count) + ": count \"" + trim(count.text().get()) + "\" is not a number from 1 to " +
                                  std::to_string(kMaxSide));
                const pugi::xml_attribute named = count.attribute("color");
                const int c = named ? find(named.as_string()) : defaultColor;
                if (c < 0) return failed(f.at(count) + ": colour \"" + named.as_string() + "\" is not defined");
                if (c == background) return failed(f.at(count) + ": a count in the background colour");
                l.push_back({int(n), c});
            }
            lines.push_back(l);
            if (lines.size() > size_t(kMaxSide)) return failed(f.at(line) + ": more than 1000 lines");
        }
    }
    if (haveRows != haveColumns) return failed(f.at(node) + ": clues for " + (haveRows ? "rows" : "columns") + " only");

    // The goal picture, one "|...|" row per line of text.
    std::vector<std::vector<int>> picture;
    pugi::xml_node image;
    for (pugi::xml_node s : node.children("solution")) {
        const std::string kind = s.attribute("type").as_string("goal");
        if (kind == "goal" && s.child("image")) {
            image = s.child("image");
            break;
        }
    }
    if (image) {
        std::istringstream text(image.text().get());
        for (std::string line; std::getline(text, line);) {
            line = trim(line);
            if (line.empty()) continue;
            if (line.front() == '|') line.erase(0, 1);
            if (!line.empty() && line.back() == '|') line.pop_back();
            std::vector<int> row;
            for (char ch : line) {
                int c = -1;
                for (size_t i = 0; i < colors.size() && c < 0; ++i)
                    if (colors[i].symbol == ch) c = int(i);
                if (c < 0) return failed(f.at(image) + ": solution character '" + std::string(1, ch) + "' names no colour");
                row.push_back(c);
            }
            if (!picture.empty() && row.size() != picture[0].size())
                return failed(f.at(image) + ": solution rows of different lengths");
            picture.push_back(row);
            if (picture.size() > size_t(kMaxSide) || row.size() > size_t(kMaxSide))
                return failed(f.at(image) + ": solution larger than 1000 x 1000");
        }
        if (picture.empty()) return failed(f.at(image) + ": empty solution image");
    }
    if (!haveRows && picture.empty()) return failed(f.at(node) + ": neither clues nor a solution");

    // The palette: the background, then the colours in use in order of
    // definition.
    std::vector<int> used(colors.size(), 0);
    for (const auto* lines : {&rows, &columns})
        for (const LineClues& l : *lines)
            for (const Clue& c : l) used[size_t(c.color)] = 1;
    for (const auto& row : picture)
        for (int c : row) used[size_t(c)] = 1;
    std::vector<int> id(colors.size(), 0);
    p.palette.push_back(colors[size_t(background)].rgb);
    for (size_t i = 0; i < colors.size(); ++i) {
        if (int(i) == background || !used[i]) continue;
        id[i] = int(p.palette.size());
        p.palette.push_back(colors[i].rgb);
    }
    for (auto* lines : {&rows, &columns})
        for (LineClues& l : *lines)
            for (Clue& c : l) c.color = id[size_t(c.color)];
    p.puzzle.rows = rows;
    p.puzzle.columns = columns;
    if (haveRows) {
        p.puzzle.width = int(columns.size());
        p.puzzle.height = int(rows.size());
    }
    if (!picture.empty()) {
        const int w = int(picture[0].size()), h = int(picture.size());
        if (haveRows && (w != p.puzzle.width || h != p.puzzle.height))
            return failed(f.at(image) + ": the solution is " + std::to_string(w) + " x " + std::to_string(h) +
                          ", the clues " + std::to_string(p.puzzle.width) + " x " + std::to_string(p.puzzle.height));
        p.puzzle.width = w;
        p.puzzle.height = h;
        for (const auto& row : picture)
            for (int c : row) p.goal.push_back(id[size_t(c)]);
    }
    finish(p, f.at(node));
    return p;
}

// --- our own puzzle file ---------------------------------------------------------

ImportedPuzzle readCaf(const pugi::xml_node& root, const XmlFile& f) {
    ImportedPuzzle p;
    pugi::xml_node header = root.child("header"), data = root.child("data");
    p.name = trim(header.select_node("properties/text[@name='name']").node().text().get());
    if (p.name.empty()) p.name = stemOf(f.path);
    p.author = trim(header.select_node("properties/text[@name='author']").node().text().get());
    p.source = trim(header.select_node("properties/text[@name='source']").node().text().get());
    pugi::xml_node dims = data.child("dimensions");
    long w = 0, h = 0;
    if (!parseNumber(dims.attribute("width").value(), 1, kMaxSide, w) ||
        !parseNumber(dims.attribute("height").value(), 1, kMaxSide, h))
        return failed(f.at(dims ? dims : data) + ": dimensions need a width and a height from 1 to 1000");
    pugi::xml_node palette = data.child("palette");
    for (pugi::xml_node c : palette.children("color")) {
        uint32_t rgb = 0;
        long id = 0;
        if (!parseNumber(c.attribute("id").value(), 0, kMaxColors, id) || id != long(p.palette.size()))
            return failed(f.at(c) + ": colour ids must run 0, 1, 2, ... up to " + std::to_string(kMaxColors));
        if (!parseRgb(c.attribute("rgb").value(), rgb)) return failed(f.at(c) + ": rgb is not a hex RGB value");
        p.palette.push_back(rgb);
    }
    if (p.palette.size() < 2) return failed(f.at(palette ? palette : data) + ": the palette needs a background and a colour");
    for (pugi::xml_node row : data.child("solution").children("row")) {
        std::istringstream tokens(row.text().get());
        long n = 0, v = 0;
        for (std::string t; tokens >> t; ++n) {
            if (!parseNumber(t, 0, long(p.palette.size()) - 1, v))
                return failed(f.at(row) + ": cell \"" + t + "\" is not a colour of the palette");
            p.goal.push_back(int(v));
        }
        if (n != w) return failed(f.at(row) + ": a row of " + std::to_string(n) + " cells, expected " + std::to_string(w));
    }
    if (long(p.goal.size()) != w * h)
        return failed(f.at(data) + ": the solution has " + std::to_string(p.goal.size() / size_t(w)) + " rows, expected " +
                      std::to_string(h));
    p.puzzle.width = int(w);
    p.puzzle.height = int(h);
    finish(p, f.at(root));
    return p;
}

std::vector<ImportedPuzzle> readXml(const std::string& path, const std::string& bytes) {
    Lines lines(bytes);
    XmlFile f{path, lines};
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        return {failed(path + ":" + std::to_string(lines.of(parsed.offset)) + ": not well-formed XML (" +
                       parsed.description() + ")")};
    pugi::xml_node root = doc.document_element();
    if (root.child("header") && root.child("data")) return {readCaf(root, f)};
    std::vector<ImportedPuzzle> out;
    if (std::string(root.name()) == "puzzle") {
        out.push_back(readWebpbnPuzzle(root, f, 0));
    } else if (std::string(root.name()) == "puzzleset") {
        int index = 0;
        for (pugi::xml_node puzzle : root.children("puzzle")) out.push_back(readWebpbnPuzzle(puzzle, f, index++));
        if (out.empty()) out.push_back(failed(f.at(root) + ": a puzzle set without puzzles"));
    } else {
        out.push_back(failed(f.at(root) + ": <" + std::string(root.name()) + "> is neither a puzzle set nor a puzzle"));
    }
    return out;
}

// --- .non text -------------------------------------------------------------------

ImportedPuzzle readNon(const std::string& path, const std::string& bytes) {
    ImportedPuzzle p;
    p.name = stemOf(path);
    p.palette = {0xFFFFFF, 0x000000};
    std::vector<std::string> lines;
    {
        std::istringstream in(bytes);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    auto at = [&](size_t i) { return path + ":" + std::to_string(i + 1); };
    auto unquote = [](std::string s) {
        s = trim(s);
        if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
        return s;
    };
    auto isClueLine = [](const std::string& l) {
        return std::all_of(l.begin(), l.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ',' || std::isspace(static_cast<unsigned char>(c)); });
    };
    long width = 0, height = 0;
    bool haveRows = false, haveColumns = false;
    std::string goal;
    size_t goalLine = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trim(lines[i]);
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find_first_of(" \t");
        const std::string key = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : trim(line.substr(space));
        if (key == "width" || key == "height") {
            long v = 0;
            if (!parseNumber(rest, 1, kMaxSide, v)) return failed(at(i) + ": " + key + " needs a number from 1 to 1000");
            (key == "width" ? width : height) = v;
        } else if (key == "rows" || key == "columns") {
            const long count = key == "rows" ? height : width;
            if (count == 0) return failed(at(i) + ": " + key + " before " + (key == "rows" ? "height" : "width"));
            std::vector<LineClues>& out = key == "rows" ? p.puzzle.rows : p.puzzle.columns;
            (key == "rows" ? haveRows : haveColumns) = true;
            out.clear();
            for (long n = 0; n < count; ++n) {
                ++i;
                if (i >= lines.size()) return failed(at(i - 1) + ": " + std::to_string(count) + " " + key + " expected, found " + std::to_string(n));
                const std::string clue = trim(lines[i]);
                if (!isClueLine(clue)) return failed(at(i) + ": \"" + clue + "\" is not a list of numbers");
                // Numbers separated by commas (or spaces); 0 or nothing for an empty line.
                LineClues l;
                std::string spaced = clue;
                std::replace(spaced.begin(), spaced.end(), ',', ' ');
                std::istringstream parts(spaced);
                for (std::string part; parts >> part;) {
                    long v = 0;
                    if (!parseNumber(part, 0, kMaxSide, v)) return failed(at(i) + ": \"" + clue + "\" is not a list of numbers");
                    if (v > 0) l.push_back({int(v), 1});
                }
                out.push_back(l);
            }
        } else if (key == "goal") {
            goal = unquote(rest);
            goalLine = i;
        } else if (key == "title") {
            p.name = unquote(rest);
        } else if (key == "by") {
            p.author = unquote(rest);
        } else if (key == "catalogue" || key == "copyright") {
            if (p.source.empty()) p.source = unquote(rest);
        }
        // Other keys (license, color, ...) are not needed.
    }
    if (width == 0 || height == 0) return failed(path + ": width and height are required");
    if (!haveRows || !haveColumns) {
        if (goal.empty()) return failed(path + ": rows and columns are required without a goal");
        p.puzzle.rows.clear();
        p.puzzle.columns.clear();
    }
    p.puzzle.width = int(width);
    p.puzzle.height = int(height);
    if (!goal.empty()) {
        if (long(goal.size()) != width * height || goal.find_first_not_of("01") != std::string::npos)
            return failed(at(goalLine) + ": the goal needs " + std::to_string(width * height) + " digits 0 or 1");
        for (char c : goal) p.goal.push_back(c - '0');
    }
    finish(p, path);
    return p;
}

// --- PNG pictures ----------------------------------------------------------------

struct Box {
    std::vector<std::pair<uint32_t, long>> colors;  // rgb, pixel count
    long pixels() const {
        long n = 0;
        for (auto& c : colors) n += c.second;
        return n;
    }
};

int channel(uint32_t rgb, int k) { return int(rgb >> (16 - 8 * k) & 0xFF); }

// Median cut: split the box with the widest channel at its weighted median
// until there are `n` boxes; each box's colour is its weighted mean.
std::vector<uint32_t> medianCut(const std::map<uint32_t, long>& histogram, int n) {
    std::vector<Box> boxes(1);
    for (auto& e : histogram) boxes[0].colors.push_back(e);
    while (int(boxes.size()) < n) {
        int best = -1, bestChannel = 0, bestRange = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].colors.size() < 2) continue;
            for (int k = 0; k < 3; ++k) {
                int lo = 255, hi = 0;
                for (auto& c : boxes[b].colors) {
                    lo = std::min(lo, channel(c.first, k));
                    hi = std::max(hi, channel(c.first, k));
                }
                if (hi - lo > bestRange) {
                    best = int(b);
                    bestChannel = k;
                    bestRange = hi - lo;
                }
            }
        }
        if (best < 0) break;
        Box& box = boxes[size_t(best)];
        std::sort(box.colors.begin(), box.colors.end(), [k = bestChannel](auto& a, auto& b) {
            return channel(a.first, k) < channel(b.first, k) || (channel(a.first, k) == channel(b.first, k) && a.first < b.first);
        });
        const long half = box.pixels() / 2;
        long seen = 0;
        size_t cut = 1;
        for (; cut < box.colors.size(); ++cut) {
            seen += box.colors[cut - 1].second;
            if (seen >= half) break;
        }
        cut = std::min(cut, box.colors.size() - 1);
        Box upper;
        upper.colors.assign(box.colors.begin() + long(cut), box.colors.end());
        box.colors.resize(cut);
        boxes.push_back(upper);
    }
    std::vector<uint32_t> out;
    for (const Box& b : boxes) {
        double sum[3] = {0, 0, 0};
        const double total = double(b.pixels());
        for (auto& c : b.colors)
            for (int k = 0; k < 3; ++k) sum[k] += double(channel(c.first, k)) * double(c.second);
        uint32_t rgb = 0;
        for (int k = 0; k < 3; ++k) rgb = rgb << 8 | uint32_t(sum[k] / total + 0.5);
        out.push_back(rgb);
    }
    return out;
}

long distance2(uint32_t a, uint32_t b) {
    long d = 0;
    for (int k = 0; k < 3; ++k) {
        const long x = channel(a, k) - channel(b, k);
        d += x * x;
    }
    return d;
}

ImportedPuzzle readPng(const std::string& path, const ImportOptions& options) {
    ImportedPuzzle p;
    p.name = stemOf(path);
    eng::RefPtr<eng::Image> image = eng::adoptRef(new eng::Image());
    eng::Status read = image->initWithPngFile(path);
    if (!read) return failed(path + ": " + read.error);
    const int sw = image->getWidth(), sh = image->getHeight();
    if (sw < 1 || sh < 1) return failed(path + ": an empty picture");

    // The background: transparent pixels when there are any, else the most
    // common colour of the border.
    const uint8_t* px = image->getData();
    const size_t pixels = size_t(sw) * sh;
    auto rgbAt = [px](size_t i) { return uint32_t(px[4 * i]) << 16 | uint32_t(px[4 * i + 1]) << 8 | px[4 * i + 2]; };
    auto clear = [px](size_t i) { return px[4 * i + 3] < 128; };
    bool anyTransparent = false;
    for (size_t i = 0; i < pixels && !anyTransparent; ++i) anyTransparent = clear(i);
    uint32_t background = 0xFFFFFF;
    if (!anyTransparent) {
        std::map<uint32_t, long> border;
        for (int x = 0; x < sw; ++x) ++border[rgbAt(size_t(x))], ++border[rgbAt(size_t(sh - 1) * sw + x)];
        for (int y = 0; y < sh; ++y) ++border[rgbAt(size_t(y) * sw)], ++border[rgbAt(size_t(y) * sw + sw - 1)];
        long best = -1;
        for (auto& e : border)
            if (e.second > best) best = e.second, background = e.first;
    }
    auto isBackground = [&](size_t i) { return anyTransparent ? clear(i) : rgbAt(i) == background; };

    // The other colours, gathered into 15-bit bins (the mean colour of each)
    // so that a photograph's millions of colours stay a small table.
    struct Bin {
        long n = 0, r = 0, g = 0, b = 0;
    };
    auto binOf = [](uint32_t rgb) { return size_t((rgb >> 9 & 0x7C00) | (rgb >> 6 & 0x3E0) | (rgb >> 3 & 0x1F)); };
    std::vector<Bin> bins(size_t(1) << 15);
    for (size_t i = 0; i < pixels; ++i) {
        if (isBackground(i)) continue;
        Bin& bin = bins[binOf(rgbAt(i))];
        ++bin.n;
        bin.r += px[4 * i];
        bin.g += px[4 * i + 1];
        bin.b += px[4 * i + 2];
    }
    std::map<uint32_t, long> histogram;
    std::vector<uint32_t> binColor(bins.size(), 0);
    for (size_t k = 0; k < bins.size(); ++k) {
        const Bin& bin = bins[k];
        if (!bin.n) continue;
        binColor[k] = uint32_t((bin.r + bin.n / 2) / bin.n) << 16 | uint32_t((bin.g + bin.n / 2) / bin.n) << 8 |
                      uint32_t((bin.b + bin.n / 2) / bin.n);
        histogram[binColor[k]] += bin.n;
    }
    std::vector<uint32_t> centres;
    if (int(histogram.size()) <= options.maxColors)
        for (auto& e : histogram) centres.push_back(e.first);
    else
        centres = medianCut(histogram, options.maxColors);

    // Each bin takes the nearest of the background and the centres.
    std::vector<uint8_t> nearest(bins.size(), 0);
    for (size_t k = 0; k < bins.size(); ++k) {
        if (!bins[k].n) continue;
        long best = anyTransparent ? LONG_MAX : distance2(binColor[k], background);
        for (size_t c = 0; c < centres.size(); ++c) {
            const long d = distance2(binColor[k], centres[c]);
            if (d < best) best = d, nearest[k] = uint8_t(c + 1);
        }
    }
    std::vector<uint8_t> index(pixels, 0);
    for (size_t i = 0; i < pixels; ++i)
        if (!isBackground(i)) index[i] = nearest[binOf(rgbAt(i))];

    // The grid: each cell takes the commonest colour of its part of the
    // picture (the nearest pixel when the grid is finer than the picture).
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
        w = sw;
        h = sh;
        if (w > kDefaultPictureSide || h > kDefaultPictureSide) {
            const double scale = std::min(double(kDefaultPictureSide) / sw, double(kDefaultPictureSide) / sh);
            w = std::max(1, int(sw * scale));
            h = std::max(1, int(sh * scale));
        }
    }
    std::vector<int> grid(size_t(w) * h);
    std::vector<long> votes(centres.size() + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = int(long(x) * sw / w), x1 = std::max(x0 + 1, int(long(x + 1) * sw / w));
            const int y0 = int(long(y) * sh / h), y1 = std::max(y0 + 1, int(long(y + 1) * sh / h));
            std::fill(votes.begin(), votes.end(), 0);
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) ++votes[size_t(index[size_t(yy) * sw + xx])];
            grid[size_t(y) * w + x] = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
        }

    // The palette keeps the colours that are left, commonest first.
    std::vector<long> count(centres.size() + 1, 0);
    for (int c : grid) ++count[size_t(c)];
    std::vector<int> order;
    for (size_t c = 1; c < count.size(); ++c)
        if (count[c] > 0) order.push_back(int(c));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return count[size_t(a)] > count[size_t(b)]; });
    std::vector<int> id(count.size(), 0);
    p.palette.push_back(background);
    for (int c : order) {
        id[size_t(c)] = int(p.palette.size());
        p.palette.push_back(centres[size_t(c) - 1]);
    }
    if (order.empty()) return failed(path + ": the picture holds nothing but background");
    for (int& c : grid) c = id[size_t(c)];
    p.goal = grid;
    p.puzzle.width = w;
    p.puzzle.height = h;
    finish(p, path);
    return p;
}

}  // namespace

std::vector<ImportedPuzzle> readPuzzles(const std::string& path, const ImportOptions& options) {
    eng::FileReadResult read = eng::FileUtils::readFile(path);
    if (!read) return {failed(path + ": " + read.error)};
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".png" || read.data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return {readPng(path, options)};
    if (ext == ".non") return {readNon(path, read.data)};
    return readXml(path, read.data);
}

}  // namespace mosaro_driver
