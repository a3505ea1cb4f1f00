/*
 * Carries a save's header between the XML tree and the object's fields, through the virtual
 * getters and setters, so a subclass that overrides one takes part in both directions. Reading
 * visits time, flags and code in that order and stops at the first element that is absent; an
 * absent attribute is no error and reads as an empty string, 0 or false. Writing uses the same
 * names, so what toXML appends can be read back by fromXML.
 */
#include "generic/format/QVGenFormatSave.h"

#include "generic/format/QVGenFormat.h"

namespace {
// A string that is none is written as an empty attribute.
const char* textOf(const eng::String* s) { return s ? s->getCString() : ""; }
}  // namespace

QVGenFormatSave* QVGenFormatSave::create() { return eng::createWith<QVGenFormatSave>(); }

bool QVGenFormatSave::fromXML(pugi::xml_node root, eng::String** error) {
    if (isEmptyRoot(root)) return true;
    pugi::xml_node header = root.child("header");
    if (!header) return QVGenFormat::missing(error, __FILE__, "header");

    pugi::xml_node time = header.child("time");
    if (!time) return QVGenFormat::missing(error, __FILE__, "time");
    setFirstSave(eng::String::create(time.attribute("firstSave").as_string()));
    setLastSave(eng::String::create(time.attribute("lastSave").as_string()));
    setTotal(time.attribute("total").as_int());

    pugi::xml_node flags = header.child("flags");
    // The setters have run by now: with `time` present and `flags` absent, the three time values
    // are already replaced when the read fails.
    if (!flags) return QVGenFormat::missing(error, __FILE__, "flags");
    setSolved(flags.attribute("solved").as_bool());

    pugi::xml_node code = header.child("code");
    if (!code) return QVGenFormat::missing(error, __FILE__, "code");
    setFamilyRef(eng::String::create(code.attribute("familyRef").as_string()));
    setVariantRef(eng::String::create(code.attribute("variantRef").as_string()));
    setMemberRef(eng::String::create(code.attribute("memberRef").as_string()));
    setSerial(eng::String::create(code.attribute("serial").as_string()));
    return true;
}

bool QVGenFormatSave::toXML(pugi::xml_node root) {
    pugi::xml_node header = root.append_child("header");
    pugi::xml_node time = header.append_child("time");
    time.append_attribute("firstSave").set_value(textOf(getFirstSave()));
    time.append_attribute("lastSave").set_value(textOf(getLastSave()));
    time.append_attribute("total").set_value(getTotal());
    header.append_child("flags").append_attribute("solved").set_value(getSolved());
    pugi::xml_node code = header.append_child("code");
    code.append_attribute("familyRef").set_value(textOf(getFamilyRef()));
    code.append_attribute("variantRef").set_value(textOf(getVariantRef()));
    code.append_attribute("memberRef").set_value(textOf(getMemberRef()));
    code.append_attribute("serial").set_value(textOf(getSerial()));
    root.append_child("data");
    return true;
}
