/*
 * Finds a node's dimensions child and hands it to the object made in init, which must therefore
 * run before fromXML. That object's result and error pass through unchanged.
 */
#include "generic/format/QVGenFormatData.h"

#include "generic/format/QVGenFormat.h"

QVGenFormatData* QVGenFormatData::create() { return eng::createWith<QVGenFormatData>(); }

bool QVGenFormatData::init() {
    dimensions_ = eng::adoptRef(new QVGenFormatDimensions());
    return dimensions_->init();
}

bool QVGenFormatData::fromXML(pugi::xml_node node, eng::String** error) {
    pugi::xml_node dimensions = node.child("dimensions");
    if (!dimensions) return QVGenFormat::missing(error, __FILE__, "dimensions");
    return dimensions_->fromXML(dimensions, error);
}
