// What the fuzz targets share: a quiet log, a scratch directory (in memory
// when the machine has /dev/shm, so that the atomic writes' syncs cost
// nothing), the failure report of a broken property, and the writers that
// put what a reader read back into its file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

class QVMosFormatPuzzle;

namespace fuzz {

// Once per process: log messages are dropped; the scratch directory is made.
void setUp();
// A directory of this process for the target's files (no final "/").
const std::string& scratchDir();

// Reports a broken property with what is known, then aborts so that
// libFuzzer keeps the input.
[[noreturn]] void fail(const char* target, const std::string& what);

// The document as the core writes its files (tab indentation, default
// declaration).
std::string text(const pugi::xml_document& doc);

// The puzzle file (by the one writer, mosaro_driver::puzzleFileText) of what
// `puzzle` read: its header's texts, id and difficulty, the dimensions, the
// palette and the solution as width x height colour ids.
std::string writePuzzle(QVMosFormatPuzzle* puzzle);

}  // namespace fuzz
