/*
 * Passes the `header` child to a header object made in init(), which must therefore run before
 * fromXML(); reading again refills that same object.
 */
#include "generic/format/QVGenFormatPuzzle.h"

#include "generic/format/QVGenFormat.h"

QVGenFormatPuzzle* QVGenFormatPuzzle::create() { return eng::createWith<QVGenFormatPuzzle>(); }

bool QVGenFormatPuzzle::init() {
    header_ = eng::adoptRef(new QVGenFormatHeader());
    return header_->init();
}

bool QVGenFormatPuzzle::fromXML(pugi::xml_node root, eng::String** error) {
    pugi::xml_node header = root.child("header");
    if (!header) return QVGenFormat::missing(error, __FILE__, "header");
    return header_->fromXML(header, error);
}
