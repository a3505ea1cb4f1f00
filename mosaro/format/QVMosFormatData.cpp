#include "mosaro/format/QVMosFormatData.h"

#include <algorithm>
#include <cstdint>

#include "generic/format/QVGenFormat.h"

QVMosFormatData* QVMosFormatData::create() { return eng::createWith<QVMosFormatData>(); }

bool QVMosFormatData::init() {
    if (!QVGenFormatData::init()) return false;
    solution_ = eng::adoptRef(new QVGenFormatGrid());
    palette_ = eng::adoptRef(new QVGenFormatPalette());
    return solution_->init() && palette_->init();
}

bool QVMosFormatData::fromXML(pugi::xml_node node, eng::String** error) {
    if (!QVGenFormatData::fromXML(node, error)) return false;
    pugi::xml_node palette = node.child("palette");
    if (!palette) return QVGenFormat::missing(error, __FILE__, "palette");
    if (!palette_->fromXML(palette, error)) return false;
    pugi::xml_node solution = node.child("solution");
    if (!solution) return QVGenFormat::missing(error, __FILE__, "solution");
    // Every cell is checked at once below: the rows are split as they are read.
    if (!solution_->fromXML(solution, error, true)) return false;
    return checkSolutionValues(error);
}

bool QVMosFormatData::checkSolutionValues(eng::String** error) const {
    // Every cell names a colour of the palette, which holds at most
    // MAX_COLORS: the board sizes its value range from these numbers. Read at
    // full width, so a number that does not fit 32 bits is not taken for the
    // small value it wraps to.
    const int64_t limit = std::min<int64_t>(palette_->getSize(), QVGenFormat::MAX_COLORS);
    for (eng::Ref* item : *solution_->getRows()) {
        if (static_cast<QVGenFormatRow*>(item)->largestCellValue(0) >= limit)
            return QVGenFormat::outOfRange(error, __FILE__, "text()");
    }
    return true;
}
