// Readers of the puzzle formats players already have: the webpbn XML format
// (a `puzzleset` of `puzzle` elements with colours, row and column clues and
// an optional goal image), the plain-text `.non` format (black and white,
// optional goal) and PNG pictures (quantised to a few colours and scaled).
// Each puzzle comes out as clues, a palette and, when the file gives one, the
// solution. Plain values in and out, no engine: the bytes of a file and the
// name it is known by (for the messages) go in, and the caller reads the
// file. Our own puzzle file ("caf.xml") is not read here: the game's format
// classes read it.
//
// Every text that reaches a puzzle (title, author, source, a name made from
// the file's stem) is cleaned with cleanText, so that it can be written into
// an XML 1.0 file whatever bytes the input held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mosaro/solver/PuzzleSolver.h"

namespace mosaro_import {

// What the puzzle file the puzzles are written to can hold. The caller gives
// the game's own bounds (QVGenFormat::MAX_ROWS, MAX_COLUMNS, MAX_COLORS), so
// the importer keeps no copy of them.
struct FormatBounds {
    int maxRows;
    int maxColumns;
    int maxColors;  // palette entries, the background included
};

struct ImportOptions {
    int maxColors = 8;     // PNG: colours besides the background
    int width = 0;         // PNG: the grid's size; 0 x 0 keeps the picture's size,
    int height = 0;        // scaled down to fit 200 x 200 when larger
};

struct ImportedPuzzle {
    std::string name, author, source;  // UTF-8, XML 1.0 characters only
    mosaro_solver::Puzzle puzzle;      // the clues
    std::vector<uint32_t> palette;     // 0xRRGGBB, entry 0 the background
    std::vector<int> goal;             // row-major colour ids when the file gives the picture
    // Set when the puzzle cannot be used: "FILE:LINE: reason" (or "FILE:
    // reason" when no line is to blame).
    std::string error;
};

enum class FileFormat { Xml, Non, Png };

// The format of a file by its first bytes (the PNG signature) and its name's
// extension (".png", ".non", any case); anything else is XML.
FileFormat formatOf(const std::string& name, const std::string& bytes);

// Every puzzle of a webpbn file (a puzzle set may hold many). A file that
// cannot be read at all gives one puzzle with the error set.
std::vector<ImportedPuzzle> readWebpbn(const std::string& name, const std::string& bytes, const FormatBounds& bounds);
ImportedPuzzle readNon(const std::string& name, const std::string& bytes, const FormatBounds& bounds);
ImportedPuzzle readPng(const std::string& name, const std::string& bytes, const ImportOptions& options,
                       const FormatBounds& bounds);

// The puzzles of a file of any of the three formats, by formatOf.
std::vector<ImportedPuzzle> readPuzzleBytes(const std::string& name, const std::string& bytes,
                                            const ImportOptions& options, const FormatBounds& bounds);

// Checks clues against goal, makes the clues from the goal when the file gave
// none, and holds the puzzle to the bounds and to what the solver takes;
// sets the error ("WHERE: reason") otherwise. The readers end with it; a
// reader of another format (our own file) uses it too.
void finishPuzzle(ImportedPuzzle& puzzle, const std::string& where, const FormatBounds& bounds);

// Text as a puzzle file may hold it: the bytes decoded as UTF-8 when they
// are valid UTF-8, else as Latin-1 (each byte one character); characters
// XML 1.0 forbids (controls, U+FFFE, U+FFFF) dropped; tabs and line breaks
// made spaces; spaces trimmed at both ends. The result is valid UTF-8.
std::string cleanText(const std::string& bytes);

// Empty when `bytes` is text a strict XML 1.0 reader accepts character by
// character: valid UTF-8 (no overlong forms, no surrogates), no forbidden
// character, and no character reference ("&#1;", "&#x1;") to one. Otherwise
// the first problem, with its byte offset.
std::string xmlCharacterProblem(const std::string& bytes);

}  // namespace mosaro_import
