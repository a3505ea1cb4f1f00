/*
 * Builds the puzzle and reads it in two stages: the base class reads from the root, then the data
 * object created in init, which must have run first, reads the `data` child.
 */
#include "mosaro/format/QVMosFormatPuzzle.h"

#include "generic/format/QVGenFormat.h"

QVMosFormatPuzzle* QVMosFormatPuzzle::create() { return eng::createWith<QVMosFormatPuzzle>(); }

bool QVMosFormatPuzzle::init() {
    if (!QVGenFormatPuzzle::init()) return false;
    auto* data = new QVMosFormatData();
    data_.adopt(data);
    return data->init();
}

bool QVMosFormatPuzzle::fromXML(pugi::xml_node root, eng::String** error) {
    if (!QVGenFormatPuzzle::fromXML(root, error)) return false;
    pugi::xml_node data = root.child("data");
    if (!data) return QVGenFormat::missing(error, __FILE__, "data");
    return getData()->fromXML(data, error);
}
