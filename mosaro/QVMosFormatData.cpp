/*
 * Reads a palette and a solution grid from XML on top of what the generic base reads, stopping at
 * the first failure, so a failed read can leave the palette already replaced.
 */
#include "mosaro/QVMosFormatData.h"

#include "generic/format/QVGenFormat.h"

QVMosFormatData* QVMosFormatData::create() { return eng::createWith<QVMosFormatData>(); }

bool QVMosFormatData::init() {
    if (!QVGenFormatData::init()) return false;
    solution_ = eng::adoptRef(new QVGenFormatGrid());
    palette_ = eng::adoptRef(new QVGenFormatPalette());
    // Both members exist from here on, which lets fromXML use them unchecked.
    return solution_->init() && palette_->init();
}

bool QVMosFormatData::fromXML(pugi::xml_node node, eng::String** error) {
    if (!QVGenFormatData::fromXML(node, error)) return false;
    pugi::xml_node palette = node.child("palette");
    if (!palette) return QVGenFormat::missing(error, __FILE__, "palette");
    if (!palette_->fromXML(palette, error)) return false;
    pugi::xml_node solution = node.child("solution");
    if (!solution) return QVGenFormat::missing(error, __FILE__, "solution");
    return solution_->fromXML(solution, error);
}
