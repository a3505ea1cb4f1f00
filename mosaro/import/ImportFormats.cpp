/*
 * Turns the bytes of a webpbn XML file, a .non text file or a PNG picture into puzzles, each with
 * a palette, clues and sometimes a solution grid. The format is picked from the name and the first
 * bytes, then one reader per format fills an ImportedPuzzle. Palette index 0 is the background in
 * all three, and clues and goal refer to colours by palette index. The readers end in a shared
 * step that derives or compares clues, applies the size and colour limits and runs the solver's
 * own check. Failures travel as text in the puzzle's error field, prefixed with the path and, for
 * the text formats, mostly a line number.
 */
#include "mosaro/import/ImportFormats.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <unordered_map>

#include <pugixml.hpp>

namespace mosaro_import {

using mosaro_solver::Clue;
using mosaro_solver::LineClues;

namespace {

// Longest side of the grid when the options give no size: a 400 x 100 picture becomes 200 x 50,
// and a smaller picture keeps one cell per pixel.
constexpr int kDefaultPictureSide = 200;
// The largest picture decoded (a side of the pixels, not of the grid): as
// large as the engine's own images, so a picture the game could show is
// never refused, and at most 256 MB of pixels.
constexpr int kMaxPictureSide = 8192;

// The casts to unsigned char matter: std::isspace is undefined for negative values, which a plain
// char holds for bytes above 0x7F on many platforms. Text of nothing but spaces gives an empty
// string.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// A whole decimal number in [lo, hi], nothing else around it but spaces.
bool parseNumber(const std::string& text, long lo, long hi, long& value) {
    const std::string t = trim(text);
    // strtol would accept a sign, so the first character must be a digit: "+5" and "-5" are
    // refused here.
    if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) return false;
    // strtol sets errno on overflow but does not reset it on success, so an old error would
    // otherwise reject a good number. The test of *end refuses trailing text such as "12x", and
    // `value` is written only on success.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    value = v;
    return true;
}

// --- characters ----------------------------------------------------------------

// The UTF-8 sequence at s[i]: its length, with its code point in `cp`; 0 when
// the bytes there are not one (a stray continuation byte, a cut sequence, an
// overlong form, a surrogate, beyond U+10FFFF).
size_t decodeUtf8(const std::string& s, size_t i, uint32_t& cp) {
    // Needs i < s.size(). On a return of 0, `cp` may hold a partial value and must not be used.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t n = 0;
    // The smallest code point that needs this many bytes, which is how overlong forms are caught:
    // C0 80 decodes to 0, below 0x80, and is refused. A good one, E2 82 AC, starts with 0x2, grows
    // to 0x82 and ends as 0x20AC, above its least of 0x800.
    uint32_t least = 0;
    if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, least = 0x80;
    else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, least = 0x800;
    else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, least = 0x10000;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (d & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// XML 1.0's Char production.
bool isXmlChar(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The inverse of decodeUtf8, without its checks: the caller passes a code point that is already
// known to be valid. U+20AC is written as E2 (0xE0 | 0x2), 82 (0x80 | 0x02) and AC (0x80 | 0x2C).
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool isUtf8(const std::string& s) {
    uint32_t cp = 0;
    // The body sets n before the increment uses it, and a length of 0 returns at once, so the loop
    // cannot stand still. An empty string counts as UTF-8.
    for (size_t i = 0, n = 0; i < s.size(); i += n)
        if ((n = decodeUtf8(s, i, cp)) == 0) return false;
    return true;
}

// At least four digits, more when the value needs them: 0x9 gives "0009" and 0x1F600 gives
// "1F600".
std::string hex(uint32_t v) {
    char s[16];
    std::snprintf(s, sizeof s, "%04X", unsigned(v));
    return s;
}

}  // namespace

// Makes a string that is UTF-8 and holds only characters XML allows, whatever the input bytes. The
// encoding is decided once for the whole string: if any part is not UTF-8, each byte is taken as
// the code point of the same number, as in Latin-1. So a lone E9 byte becomes U+00E9, written C3
// A9. In that branch n keeps its initial 1.
std::string cleanText(const std::string& bytes) {
    const bool utf8 = isUtf8(bytes);
    std::string out;
    uint32_t cp = 0;
    for (size_t i = 0, n = 1; i < bytes.size(); i += n) {
        if (utf8) n = decodeUtf8(bytes, i, cp);
        else cp = static_cast<unsigned char>(bytes[i]);
        // Line breaks and tabs become spaces so that a title stays on one line without its words
        // running together. Other control characters are dropped by the next test.
        if (cp == 0x9 || cp == 0xA || cp == 0xD) cp = ' ';
        if (isXmlChar(cp)) appendUtf8(out, cp);
    }
    return trim(out);
}

// Reports the first problem with its byte offset, or an empty string when it finds none. It covers
// raw characters and numeric references alike, since a reference such as "&#1;" names a forbidden
// character in perfectly ordinary bytes.
std::string xmlCharacterProblem(const std::string& bytes) {
    uint32_t cp = 0;
    for (size_t i = 0, n = 0; i < bytes.size(); i += n) {
        if ((n = decodeUtf8(bytes, i, cp)) == 0) return "byte " + std::to_string(i) + ": not UTF-8";
        if (!isXmlChar(cp)) return "byte " + std::to_string(i) + ": character U+" + hex(cp) + " is not allowed in XML";
        if (cp != '&' || i + 2 >= bytes.size() || bytes[i + 1] != '#') continue;
        // A character reference: "&#" digits ";" or "&#x" hex digits ";".
        const bool isHex = bytes[i + 2] == 'x';
        // k starts at the first digit, after "&#" or "&#x". Only a lower-case x marks hexadecimal,
        // as in XML itself, so "&#X41;" finds no digit and is reported.
        size_t k = i + (isHex ? 3 : 2);
        uint64_t value = 0;
        bool any = false;
        for (; k < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[k])) &&
               (isHex || std::isdigit(static_cast<unsigned char>(bytes[k])));
             ++k) {
            const char d = bytes[k];
            // The value is held at 0x110000, one past the last code point, so that a long run of
            // digits cannot overflow and wrap round to an allowed character. "&#x41;" goes 4, then
            // 65; "&#xFFFFFFFF;" stops at the limit and isXmlChar refuses it.
            value = std::min<uint64_t>(value * (isHex ? 16 : 10) +
                                           uint64_t(std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                                                                                                 : std::tolower(d) - 'a' + 10),
                                       0x110000);
            any = true;
        }
        if (!any || k >= bytes.size() || bytes[k] != ';' || !isXmlChar(uint32_t(value)))
            return "byte " + std::to_string(i) + ": a reference to a character XML does not allow";
    }
    return std::string();
}

// The PNG signature wins over the extension, so a picture named "a.non" is still read as a PNG.
// Whatever is neither PNG nor .non is taken for XML, and a wrong guess then shows up as a parse
// error there. Extensions are compared in lower case.
FileFormat formatOf(const std::string& name, const std::string& bytes) {
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".png" || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return FileFormat::Png;
    if (ext == ".non") return FileFormat::Non;
    return FileFormat::Xml;
}

// The last step of the three readers. It expects the palette, the width and height and, if there
// is a goal, width x height palette indices in row order. An error that is already set is left
// alone.
void finishPuzzle(ImportedPuzzle& p, const std::string& where, const FormatBounds& bounds) {
    if (!p.error.empty()) return;
    mosaro_solver::Puzzle& q = p.puzzle;
    q.colors = int(p.palette.size());
    if (!p.goal.empty()) {
        mosaro_solver::Puzzle fromGoal = mosaro_solver::puzzleOfGrid(p.goal, q.width, q.height, q.colors);
        // Clues are taken from the goal only when the file gave neither rows nor columns. If it
        // gave some, both lists must equal the derived ones, so a reader must not pass on one side
        // alone together with a goal.
        if (q.rows.empty() && q.columns.empty()) {
            q = fromGoal;
        } else if (!(q.rows == fromGoal.rows && q.columns == fromGoal.columns)) {
            p.error = where + ": the solution does not match the clues";
            return;
        }
    }
    // Colours besides the background: what the palette and the solver hold.
    const int most = std::min(bounds.maxColors, mosaro_solver::kMaxColors) - 1;
    // q.colors includes the background, hence the minus one on both sides. With a limit of 5
    // colours, `most` is 4, and a palette of 6 entries has 5 besides the background and is
    // refused.
    if (q.colors - 1 > most) {
        p.error = where + ": more than " + std::to_string(most) + " colours";
        return;
    }
    if (q.width > bounds.maxColumns || q.height > bounds.maxRows) {
        p.error = where + ": larger than " + std::to_string(bounds.maxColumns) + " x " + std::to_string(bounds.maxRows);
        return;
    }
    std::string problem = mosaro_solver::checkPuzzle(q);
    if (!problem.empty()) p.error = where + ": " + problem;
}

namespace {

// The result carries the error and nothing else: a name or author read before the failure is not
// kept.
ImportedPuzzle failed(const std::string& error) {
    ImportedPuzzle p;
    p.error = error;
    return p;
}

// Drops the directory and the last extension only: "sets/cat.v2.non" gives "cat.v2". File names
// can hold bytes that are not UTF-8, hence cleanText.
std::string stemOf(const std::string& path) { return cleanText(std::filesystem::path(path).stem().string()); }

// --- XML: line numbers ---------------------------------------------------------

class Lines {
public:
    // The offsets are gathered in ascending order, which the binary search in of() depends on.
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

// Holds references, so the path and the line table must outlive it. The table has to be built from
// the same bytes that were parsed, or the offsets of the nodes would point to the wrong lines.
struct XmlFile {
    const std::string& path;
    const Lines& lines;
    std::string at(const pugi::xml_node& n) const { return path + ":" + std::to_string(lines.of(n.offset_debug())); }
};

// "fff", "ffffff" or with a leading '#'.
bool parseRgb(const std::string& text, uint32_t& rgb) {
    // The digits are checked before strtoul sees them, because it would also accept a sign or a
    // "0x" prefix: "0x1234" has six characters but is refused for its x. The short form doubles
    // each digit, so "f80" becomes "ff8800". `rgb` is written only on success.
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

ImportedPuzzle readWebpbnPuzzle(const pugi::xml_node& node, const XmlFile& f, int index, const FormatBounds& bounds) {
    ImportedPuzzle p;
    p.name = cleanText(node.child("title").text().get());
    // The number is added from the second puzzle of a set on: without titles, a set in "cats.xml"
    // gives "cats", "cats 2", "cats 3". A file with a single puzzle passes index 0 and so gets the
    // plain name.
    if (p.name.empty()) p.name = cleanText(stemOf(f.path) + (index > 0 ? " " + std::to_string(index + 1) : ""));
    p.author = cleanText(node.child("author").text().get());
    p.source = cleanText(node.child("source").text().get());
    const std::string type = node.attribute("type").as_string("grid");
    if (type != "grid") return failed(f.at(node) + ": puzzle type \"" + type + "\" is not a grid");

    // Colours by name in order of definition, found through `byName`; white
    // and black exist unless the file says otherwise. More names than a
    // palette holds are refused at the first one too many, before the rest
    // of the file is looked at.
    struct Named {
        std::string name;
        uint32_t rgb;
        char symbol;
    };
    // The positions here and the indices in `byName` must agree. Clues and picture cells refer to
    // colours by these positions until the palette is built, so entries may be replaced in place
    // but not moved.
    std::vector<Named> colors = {{"white", 0xFFFFFF, '.'}, {"black", 0x000000, 'X'}};
    std::unordered_map<std::string, int> byName = {{"white", 0}, {"black", 1}};
    auto find = [&](const std::string& name) {
        auto it = byName.find(name);
        return it == byName.end() ? -1 : it->second;
    };
    for (pugi::xml_node c : node.children("color")) {
        const std::string name = c.attribute("name").as_string();
        uint32_t rgb = 0;
        if (name.empty()) return failed(f.at(c) + ": colour without a name");
        if (!parseRgb(c.text().get(), rgb)) return failed(f.at(c) + ": colour \"" + name + "\" is not a hex RGB value");
        const std::string ch = c.attribute("char").as_string();
        const int i = find(name);
        // A colour defined again keeps its position, and keeps its old symbol unless the new
        // definition has a one-character `char`: black redefined without one is still 'X'. A new
        // colour without a symbol gets '\0' and cannot be named in the solution picture.
        Named named{name, rgb, ch.size() == 1 ? ch[0] : (i >= 0 ? colors[size_t(i)].symbol : '\0')};
        if (i >= 0) {
            colors[size_t(i)] = named;
            continue;
        }
        // Redefinitions have already been handled above and do not count towards the limit, but
        // the built-in white and black do, even if the puzzle uses neither.
        if (int(colors.size()) >= bounds.maxColors)
            return failed(f.at(c) + ": more than " + std::to_string(bounds.maxColors) +
                          " colours defined, the most a puzzle holds");
        byName.emplace(name, int(colors.size()));
        colors.push_back(named);
    }
    const int background = find(node.attribute("backgroundcolor").as_string("white"));
    // May be -1 without being an error yet: it matters only if some count has no colour of its
    // own, and that count is then the one reported.
    const int defaultColor = find(node.attribute("defaultcolor").as_string("black"));
    if (background < 0) return failed(f.at(node) + ": the background colour is not defined");

    // Clues keep the index into `colors` until the palette is known. A line
    // of n cells holds at most n runs.
    std::vector<LineClues> rows, columns;
    bool haveRows = false, haveColumns = false;
    for (pugi::xml_node clues : node.children("clues")) {
        const std::string kind = clues.attribute("type").as_string();
        if (kind != "rows" && kind != "columns") return failed(f.at(clues) + ": clues of type \"" + kind + "\"");
        const bool isRows = kind == "rows";
        std::vector<LineClues>& lines = isRows ? rows : columns;
        (isRows ? haveRows : haveColumns) = true;
        // Rows run across the columns: their counts are bounded by the
        // columns, and there are at most as many rows as a puzzle may have.
        const int side = isRows ? bounds.maxColumns : bounds.maxRows;
        const int most = isRows ? bounds.maxRows : bounds.maxColumns;
        // A second element of the same type replaces the first instead of adding to it.
        lines.clear();
        for (pugi::xml_node line : clues.children("line")) {
            if (lines.size() >= size_t(most))
                return failed(f.at(line) + ": more than " + std::to_string(most) + " lines");
            LineClues l;
            for (pugi::xml_node count : line.children("count")) {
                if (l.size() >= size_t(side))
                    return failed(f.at(count) + ": more than " + std::to_string(side) + " counts in a line");
                long n = 0;
                // The range starts at 1, so a count of 0 is refused here; a line without runs is
                // one with no counts.
                if (!parseNumber(count.text().get(), 1, side, n))
                    return failed(f.at(count) + ": count \"" + trim(count.text().get()) + "\" is not a number from 1 to " +
                                  std::to_string(side));
                const pugi::xml_attribute named = count.attribute("color");
                const int c = named ? find(named.as_string()) : defaultColor;
                if (c < 0) return failed(f.at(count) + ": colour \"" + named.as_string() + "\" is not defined");
                if (c == background) return failed(f.at(count) + ": a count in the background colour");
                l.push_back({int(n), c});
            }
            lines.push_back(l);
        }
    }
    // Neither kind is allowed at this point, because a solution picture can supply both; one kind
    // alone is not.
    if (haveRows != haveColumns) return failed(f.at(node) + ": clues for " + (haveRows ? "rows" : "columns") + " only");

    // The goal picture, one "|...|" row per line of text; a character names
    // the first colour that has it as its symbol.
    int bySymbol[256];
    std::fill(std::begin(bySymbol), std::end(bySymbol), -1);
    // Runs from the last colour to the first so that the earliest overwrites the others. If colour
    // 4 also uses 'X', black at index 1 still wins. Testing i before the decrement lets the
    // unsigned index stop after 0.
    for (size_t i = colors.size(); i-- > 0;)
        if (colors[i].symbol != '\0') bySymbol[static_cast<unsigned char>(colors[i].symbol)] = int(i);
    std::vector<std::vector<int>> picture;
    pugi::xml_node image;
    for (pugi::xml_node s : node.children("solution")) {
        const std::string kind = s.attribute("type").as_string("goal");
        // A solution without a type counts as a goal. Solutions of other types, or without an
        // image, are passed over, and the first match is used.
        if (kind == "goal" && s.child("image")) {
            image = s.child("image");
            break;
        }
    }
    if (image) {
        std::istringstream text(image.text().get());
        for (std::string line; std::getline(text, line);) {
            // Trimming comes before the bars are removed, which drops the indentation and a
            // carriage return but keeps spaces between the bars, where they may be cells. With the
            // default symbols "|.X.|" becomes ".X." and then 0, 1, 0. The width is checked after
            // the bars are gone, so they do not count as cells.
            line = trim(line);
            if (line.empty()) continue;
            if (line.front() == '|') line.erase(0, 1);
            if (!line.empty() && line.back() == '|') line.pop_back();
            if (picture.size() >= size_t(bounds.maxRows) || line.size() > size_t(bounds.maxColumns))
                return failed(f.at(image) + ": solution larger than " + std::to_string(bounds.maxColumns) + " x " +
                              std::to_string(bounds.maxRows));
            std::vector<int> row;
            for (char ch : line) {
                const int c = bySymbol[static_cast<unsigned char>(ch)];
                if (c < 0) return failed(f.at(image) + ": solution character '" + std::string(1, ch) + "' names no colour");
                row.push_back(c);
            }
            if (!picture.empty() && row.size() != picture[0].size())
                return failed(f.at(image) + ": solution rows of different lengths");
            picture.push_back(row);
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
    // Maps positions in `colors` to palette indices. With white, black, red and blue defined, a
    // white background and only red and blue in use, id becomes 0, 0, 1, 2 and the palette white,
    // red, blue. The background takes entry 0 even if no cell shows it.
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
    // The number of column clues is the width and the number of row clues the height. Without
    // clues both come from the picture below, and finishPuzzle derives the clues from the goal.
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
    finishPuzzle(p, f.at(node), bounds);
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

// k is 0 for red, 1 for green and 2 for blue, with shifts of 16, 8 and 0: channel 1 of 0x123456 is
// 0x34.
int channel(uint32_t rgb, int k) { return int(rgb >> (16 - 8 * k) & 0xFF); }

// Median cut: split the box with the widest channel at its weighted median
// until there are `n` boxes; each box's colour is its weighted mean.
std::vector<uint32_t> medianCut(const std::map<uint32_t, long>& histogram, int n) {
    // Needs a histogram that is not empty, since a box without pixels would have no mean; readPng
    // calls this only with more colours than `n`. The result can have fewer than n entries if the
    // boxes can no longer be split.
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
                // A strict comparison, so equal ranges go to the earlier box and, within it, to
                // red before green before blue. The same picture thus gives the same palette each
                // time.
                if (hi - lo > bestRange) {
                    best = int(b);
                    bestChannel = k;
                    bestRange = hi - lo;
                }
            }
        }
        if (best < 0) break;
        Box& box = boxes[size_t(best)];
        // Colours equal in the chosen channel are ordered by their full value, so the cut does not
        // depend on how the sort treats ties.
        std::sort(box.colors.begin(), box.colors.end(), [k = bestChannel](auto& a, auto& b) {
            return channel(a.first, k) < channel(b.first, k) || (channel(a.first, k) == channel(b.first, k) && a.first < b.first);
        });
        // The lower box takes colours until it holds at least half of the pixels. Weights 5, 1, 1,
        // 1 have a half of 4, reached after the first colour, so the cut is 1.
        const long half = box.pixels() / 2;
        long seen = 0;
        size_t cut = 1;
        for (; cut < box.colors.size(); ++cut) {
            seen += box.colors[cut - 1].second;
            if (seen >= half) break;
        }
        // Leaves at least one colour for the upper box. Weights 1, 1, 1, 5 reach the half of 4
        // only with the last colour, so the loop ends at 4 and the cut is brought back to 3.
        cut = std::min(cut, box.colors.size() - 1);
        Box upper;
        // The upper part is copied before the resize discards it. `box` is a reference into the
        // vector and must not be used after the push_back, which may move the boxes.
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

// Squared distance in RGB. It is only compared with other distances, so the root is not needed.
long distance2(uint32_t a, uint32_t b) {
    long d = 0;
    for (int k = 0; k < 3; ++k) {
        const long x = channel(a, k) - channel(b, k);
        d += x * x;
    }
    return d;
}

// The caller makes sure that four bytes are there. Each goes through unsigned char first, or a
// byte above 0x7F could spread its sign over the higher bits.
uint32_t bigEndian32(const std::string& s, size_t at) {
    return uint32_t(static_cast<unsigned char>(s[at])) << 24 | uint32_t(static_cast<unsigned char>(s[at + 1])) << 16 |
           uint32_t(static_cast<unsigned char>(s[at + 2])) << 8 | uint32_t(static_cast<unsigned char>(s[at + 3]));
}

// Empty when every chunk up to IEND lies within the file. The PNG library
// takes a chunk's length as given, and one that claims gigabytes costs it
// seconds and as much memory before it finds the end of a short file.
std::string chunkProblem(const std::string& bytes) {
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "no PNG signature";
    for (size_t at = 8; at < bytes.size();) {
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, so 12 bytes besides
        // the data. This test also keeps the subtraction in the next one from wrapping below zero.
        // Comparing with what is left, instead of adding the length to `at`, avoids an overflow.
        if (bytes.size() - at < 12) return "a chunk cut off at byte " + std::to_string(at);
        const uint32_t length = bigEndian32(bytes, at);
        if (length > bytes.size() - at - 12) return "a chunk at byte " + std::to_string(at) + " runs past the end";
        const bool end = bytes.compare(at + 4, 4, "IEND") == 0;
        at += 12 + size_t(length);
        if (end) break;
    }
    return std::string();
}

// The picture as 8-bit RGBA rows, or the reason it cannot be read.
std::string decodePng(const std::string& bytes, std::vector<uint8_t>& pixels, int& width, int& height) {
    const std::string chunks = chunkProblem(bytes);
    if (!chunks.empty()) return "not a readable PNG (" + chunks + ")";
    png_image png;
    // libpng's simplified interface expects the structure zeroed and its version set before
    // reading begins. From then on each exit frees it, after its message or size has been copied
    // out.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        std::string why = bytes.empty() ? "empty" : png.message;
        png_image_free(&png);
        return "not a readable PNG (" + why + ")";
    }
    if (png.width < 1 || png.height < 1 || png.width > unsigned(kMaxPictureSide) || png.height > unsigned(kMaxPictureSide)) {
        png_image_free(&png);
        return "a picture of " + std::to_string(png.width) + " x " + std::to_string(png.height) + " pixels (at most " +
               std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) + ")";
    }
    // Deflate packs at most 1032 bytes into one, and a pixel takes at least
    // one bit of the packed rows: a file that claims more pixels than its
    // bytes can hold is refused before its pixels are allocated.
    png.format = PNG_FORMAT_RGBA;
    // The product is taken in 64 bits. At the largest size, 8192 x 8192, there are 67,108,864
    // pixels, and a file needs at least 8129 bytes to pass (8129 x 8256 = 67,113,024).
    if (uint64_t(png.width) * png.height > uint64_t(bytes.size()) * 1032 * 8) {
        png_image_free(&png);
        return "broken PNG (" + std::to_string(png.width) + " x " + std::to_string(png.height) +
               " pixels in " + std::to_string(bytes.size()) + " bytes)";
    }
    // The size depends on the format, so the format must be set first. The row stride of 0 in the
    // read below means rows without padding, which readPng relies on when it finds pixel i at byte
    // 4 * i.
    pixels.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        std::string why = png.message;
        png_image_free(&png);
        return "broken PNG (" + why + ")";
    }
    width = int(png.width);
    height = int(png.height);
    png_image_free(&png);
    return std::string();
}

}  // namespace

std::vector<ImportedPuzzle> readWebpbn(const std::string& path, const std::string& bytes, const FormatBounds& bounds) {
    // Built before parsing because a parse error needs a line number too.
    Lines lines(bytes);
    XmlFile f{path, lines};
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        return {failed(path + ":" + std::to_string(lines.of(parsed.offset)) + ": not well-formed XML (" +
                       parsed.description() + ")")};
    pugi::xml_node root = doc.document_element();
    std::vector<ImportedPuzzle> out;
    if (std::string(root.name()) == "puzzle") {
        out.push_back(readWebpbnPuzzle(root, f, 0, bounds));
    } else if (std::string(root.name()) == "puzzleset") {
        int index = 0;
        // Puzzles of a set succeed or fail one by one: a bad one leaves an entry with its error in
        // its place, and the others are still read.
        for (pugi::xml_node puzzle : root.children("puzzle")) out.push_back(readWebpbnPuzzle(puzzle, f, index++, bounds));
        if (out.empty()) out.push_back(failed(f.at(root) + ": a puzzle set without puzzles"));
    } else {
        out.push_back(failed(f.at(root) + ": <" + std::string(root.name()) + "> is neither a puzzle set nor a puzzle"));
    }
    return out;
}

// --- .non text -------------------------------------------------------------------

ImportedPuzzle readNon(const std::string& path, const std::string& bytes, const FormatBounds& bounds) {
    ImportedPuzzle p;
    p.name = stemOf(path);
    // Two colours, white and black, so that the digits 0 and 1 of a goal are already palette
    // indices and each clue has colour 1.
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
        return cleanText(s);
    };
    // An empty line passes, since all_of is true for no characters. That is how a row or column
    // without runs can be written.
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
            const long most = key == "width" ? bounds.maxColumns : bounds.maxRows;
            long v = 0;
            if (!parseNumber(rest, 1, most, v))
                return failed(at(i) + ": " + key + " needs a number from 1 to " + std::to_string(most));
            (key == "width" ? width : height) = v;
        } else if (key == "rows" || key == "columns") {
            const long count = key == "rows" ? height : width;
            // The clue lines are counted, not read up to the next keyword, so the matching size
            // has to come first. With height 3 the next three lines are rows, blank ones included.
            if (count == 0) return failed(at(i) + ": " + key + " before " + (key == "rows" ? "height" : "width"));
            std::vector<LineClues>& out = key == "rows" ? p.puzzle.rows : p.puzzle.columns;
            (key == "rows" ? haveRows : haveColumns) = true;
            out.clear();
            for (long n = 0; n < count; ++n) {
                // Moves the outer loop's own index, so the clue lines are not read again as
                // keywords. When the file ends too early, i is one past the last line and the
                // message names the line before it.
                ++i;
                if (i >= lines.size()) return failed(at(i - 1) + ": " + std::to_string(count) + " " + key + " expected, found " + std::to_string(n));
                const std::string clue = trim(lines[i]);
                if (!isClueLine(clue)) return failed(at(i) + ": \"" + clue + "\" is not a list of numbers");
                // Numbers separated by commas (or spaces); 0 or nothing for an empty line.
                LineClues l;
                std::string spaced = clue;
                // "3,1" becomes "3 1" and gives runs of 3 and 1. A 0 is read but adds no run, so
                // "0" and a blank line mean the same.
                std::replace(spaced.begin(), spaced.end(), ',', ' ');
                std::istringstream parts(spaced);
                const long most = std::max(bounds.maxRows, bounds.maxColumns);
                for (std::string part; parts >> part;) {
                    long v = 0;
                    if (!parseNumber(part, 0, most, v) || long(l.size()) >= most)
                        return failed(at(i) + ": \"" + clue + "\" is not a list of numbers");
                    if (v > 0) l.push_back({int(v), 1});
                }
                out.push_back(l);
            }
        } else if (key == "goal") {
            goal = trim(rest);
            if (goal.size() >= 2 && goal.front() == '"' && goal.back() == '"') goal = goal.substr(1, goal.size() - 2);
            // Kept for the error message, because the goal can be judged only after the whole file
            // has been read: width and height may follow it.
            goalLine = i;
        } else if (key == "title") {
            p.name = unquote(rest);
        } else if (key == "by") {
            p.author = unquote(rest);
        } else if (key == "catalogue" || key == "copyright") {
            // The first of these lines that gives some text is kept; later ones do not replace it.
            if (p.source.empty()) p.source = unquote(rest);
        }
        // Other keys (license, color, ...) are not needed.
    }
    if (width == 0 || height == 0) return failed(path + ": width and height are required");
    if (!haveRows || !haveColumns) {
        if (goal.empty()) return failed(path + ": rows and columns are required without a goal");
        // With a goal, clues for one side only are dropped, so that finishPuzzle derives both
        // sides. If one side stayed, it would compare it with the goal and report a mismatch.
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
    if (p.name.empty()) p.name = stemOf(path);
    finishPuzzle(p, path, bounds);
    return p;
}

ImportedPuzzle readPng(const std::string& path, const std::string& bytes, const ImportOptions& options,
                       const FormatBounds& bounds) {
    ImportedPuzzle p;
    p.name = stemOf(path);
    std::vector<uint8_t> rgba;
    int sw = 0, sh = 0;
    const std::string problem = decodePng(bytes, rgba, sw, sh);
    if (!problem.empty()) return failed(path + ": " + problem);

    // The background: transparent pixels when there are any, else the most
    // common colour of the border.
    const uint8_t* px = rgba.data();
    const size_t pixels = size_t(sw) * size_t(sh);
    auto rgbAt = [px](size_t i) { return uint32_t(px[4 * i]) << 16 | uint32_t(px[4 * i + 1]) << 8 | px[4 * i + 2]; };
    // Pixels less than half opaque count as clear, and a single one makes transparency the mark of
    // the background. The palette's background is then white, whatever colour the clear pixels
    // carry.
    auto clear = [px](size_t i) { return px[4 * i + 3] < 128; };
    bool anyTransparent = false;
    for (size_t i = 0; i < pixels && !anyTransparent; ++i) anyTransparent = clear(i);
    uint32_t background = 0xFFFFFF;
    if (!anyTransparent) {
        std::map<uint32_t, long> border;
        // Corner pixels are counted twice, once for each edge they lie on. On equal counts the
        // smallest RGB value wins, because the map is in ascending order and the comparison is
        // strict.
        for (int x = 0; x < sw; ++x) ++border[rgbAt(size_t(x))], ++border[rgbAt(size_t(sh - 1) * size_t(sw) + size_t(x))];
        for (int y = 0; y < sh; ++y) ++border[rgbAt(size_t(y) * size_t(sw))], ++border[rgbAt(size_t(y) * size_t(sw) + size_t(sw) - 1)];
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
    // Keeps the top five bits of each channel: 0xFF8040 gives 0x7C00, 0x200 and 0x08, together bin
    // 0x7E08.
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
        // Adding half of the count before dividing rounds each mean to the nearest whole number.
        binColor[k] = uint32_t((bin.r + bin.n / 2) / bin.n) << 16 | uint32_t((bin.g + bin.n / 2) / bin.n) << 8 |
                      uint32_t((bin.b + bin.n / 2) / bin.n);
        histogram[binColor[k]] += bin.n;
    }
    // One entry is set aside for the background, and the cap of 254 keeps c + 1 within a byte
    // below. Asked for 10 colours with a limit of 6, the picture gets 5. At least one is kept even
    // if the option is 0 or less.
    const int wanted = std::max(1, std::min(options.maxColors, std::min(bounds.maxColors, 255) - 1));
    std::vector<uint32_t> centres;
    if (int(histogram.size()) <= wanted)
        for (auto& e : histogram) centres.push_back(e.first);
    else
        centres = medianCut(histogram, wanted);

    // Each bin takes the nearest of the background and the centres.
    std::vector<uint8_t> nearest(bins.size(), 0);
    for (size_t k = 0; k < bins.size(); ++k) {
        if (!bins[k].n) continue;
        // With transparency the background is no candidate, so an opaque white pixel stays a
        // colour of its own and does not vanish into the white background. Without it, a bin as
        // close to the background as to a centre goes to the background, as 0 is the initial value
        // and the comparison is strict.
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
    // Both sides must be given, or both are taken from the picture. The common scale keeps the
    // proportions, and a thin picture keeps at least one cell: 800 x 3 has a scale of 0.25 and
    // becomes 200 x 1.
    if (w <= 0 || h <= 0) {
        w = sw;
        h = sh;
        if (w > kDefaultPictureSide || h > kDefaultPictureSide) {
            const double scale = std::min(double(kDefaultPictureSide) / sw, double(kDefaultPictureSide) / sh);
            w = std::max(1, int(sw * scale));
            h = std::max(1, int(sh * scale));
        }
    }
    if (w > bounds.maxColumns || h > bounds.maxRows)
        return failed(path + ": larger than " + std::to_string(bounds.maxColumns) + " x " + std::to_string(bounds.maxRows));
    std::vector<int> grid(size_t(w) * size_t(h));
    std::vector<long> votes(centres.size() + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Neighbouring cells share their limits, so no pixel is skipped or counted twice when
            // shrinking: 10 pixels on 4 cells give cell 1 the pixels 2 to 4. With 2 pixels on 4
            // cells the span of cell 0 would be empty, and the max makes it one pixel.
            const int x0 = int(long(x) * sw / w), x1 = std::max(x0 + 1, int(long(x + 1) * sw / w));
            const int y0 = int(long(y) * sh / h), y1 = std::max(y0 + 1, int(long(y + 1) * sh / h));
            std::fill(votes.begin(), votes.end(), 0);
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) ++votes[size_t(index[size_t(yy) * size_t(sw) + size_t(xx)])];
            // max_element returns the first of equal maxima, so a tie goes to the background, then
            // to the lower centre.
            grid[size_t(y) * size_t(w) + size_t(x)] = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
        }

    // The palette keeps the colours that are left, commonest first.
    std::vector<long> count(centres.size() + 1, 0);
    // Counts cells, not pixels: a colour that won no cell gets no palette entry. Counts of 50, 0,
    // 10 and 30 give the order 3, 2, so centre index 3 becomes palette entry 1 and index 2 becomes
    // entry 2. The background stays 0.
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
    finishPuzzle(p, path, bounds);
    return p;
}

// `name` serves for the extension, for the messages and as the fallback title. The result has at
// least one entry, since a failure is returned as a puzzle with its error set; callers have to
// look at that field before using the puzzle.
std::vector<ImportedPuzzle> readPuzzleBytes(const std::string& name, const std::string& bytes,
                                            const ImportOptions& options, const FormatBounds& bounds) {
    switch (formatOf(name, bytes)) {
    case FileFormat::Png: return {readPng(name, bytes, options, bounds)};
    case FileFormat::Non: return {readNon(name, bytes, bounds)};
    case FileFormat::Xml: break;
    }
    return readWebpbn(name, bytes, bounds);
}

}  // namespace mosaro_import
