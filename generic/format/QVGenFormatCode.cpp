/*
 * Reads a node's three code attributes into string objects the instance holds. Every lookup comes
 * before the first assignment, so an early return cannot mix old and new values. An attribute
 * present with empty text is accepted.
 */
#include "generic/format/QVGenFormatCode.h"

#include "generic/format/QVGenFormat.h"

QVGenFormatCode* QVGenFormatCode::create() { return eng::createWith<QVGenFormatCode>(); }

bool QVGenFormatCode::fromXML(pugi::xml_node node, eng::String** error) {
    pugi::xml_attribute family = node.attribute("family");
    if (!family) return QVGenFormat::missing(error, __FILE__, "family");
    pugi::xml_attribute variant = node.attribute("variant");
    if (!variant) return QVGenFormat::missing(error, __FILE__, "variant");
    pugi::xml_attribute model = node.attribute("model");
    if (!model) return QVGenFormat::missing(error, __FILE__, "model");
    family_ = eng::String::create(family.as_string());
    variant_ = eng::String::create(variant.as_string());
    model_ = eng::String::create(model.as_string());
    return true;
}
