/*
 * Looks up both attributes before storing either number, so a failed read leaves the earlier
 * version in place; text that is not a number is stored as 0.
 */
#include "generic/format/QVGenFormatVersion.h"

#include "generic/format/QVGenFormat.h"

QVGenFormatVersion* QVGenFormatVersion::create() { return eng::createWith<QVGenFormatVersion>(); }

bool QVGenFormatVersion::fromXML(pugi::xml_node node, eng::String** error) {
    pugi::xml_attribute major = node.attribute("major");
    if (!major) return QVGenFormat::missing(error, __FILE__, "major");
    pugi::xml_attribute minor = node.attribute("minor");
    if (!minor) return QVGenFormat::missing(error, __FILE__, "minor");
    major_ = major.as_int();
    minor_ = minor.as_int();
    return true;
}
