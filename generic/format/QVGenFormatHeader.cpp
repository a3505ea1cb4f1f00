#include "generic/format/QVGenFormatHeader.h"

#include <cstring>

#include "generic/format/QVGenFormat.h"
#include "generic/format/QVGenFormatDifficulty.h"

namespace {
// The element children of `node` named `name`, in document order, for
// f(child); f returns false to stop. Nodes of other types are skipped, as a
// path step by name skips them.
template <class F>
bool forEachElement(pugi::xml_node node, const char* name, F f) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0 && !f(child)) return false;
    }
    return true;
}

// The `text` or `numeric` elements of every `properties` child of header,
// in document order, for f(element); f returns false to stop.
template <class F>
void forEachProperty(pugi::xml_node header, const char* kind, F f) {
    forEachElement(header, "properties",
                   [&](pugi::xml_node properties) { return forEachElement(properties, kind, f); });
}

// The node's (first) attribute `name` has the value `value`.
bool hasAttributeValue(pugi::xml_node node, const char* name, const char* value) {
    pugi::xml_attribute attribute = node.attribute(name);
    return attribute && std::strcmp(attribute.value(), value) == 0;
}

eng::String* textOf(pugi::xml_node header, const char* child) {
    return eng::String::create(header.child(child).text().as_string());
}
}  // namespace

QVGenFormatHeader* QVGenFormatHeader::create() { return eng::createWith<QVGenFormatHeader>(); }

eng::String* QVGenFormatHeader::getDifficultyName() const {
    if (difficulty_ >= QVGenFormatDifficulty::getMinValue() && difficulty_ <= QVGenFormatDifficulty::getMaxValue()) {
        if (auto* name = QVGenFormatDifficulty::getNames()->objectAt<eng::String>(static_cast<size_t>(difficulty_)))
            return name;
    }
    return eng::String::create();
}

bool QVGenFormatHeader::fromXML(pugi::xml_node header, eng::String** error) {
    guid_ = textOf(header, "guid");
    serialNumber_ = textOf(header, "serialNumber");
    builderVersion_ = textOf(header, "builderVersion");
    creationDate_ = textOf(header, "creationDate");

    formatVersion_ = QVGenFormatVersion::create();
    if (!formatVersion_->fromXML(header.child("formatVersion"), error)) return false;
    code_ = QVGenFormatCode::create();
    if (!code_->fromXML(header.child("code"), error)) return false;

    // The first text property named "name", and the first `value` of a
    // numeric property named "difficulty" that has one.
    pugi::xml_node name;
    forEachProperty(header, "text", [&](pugi::xml_node text) {
        if (!hasAttributeValue(text, "name", "name")) return true;
        name = text;
        return false;
    });
    name_ = eng::String::create(name.text().as_string());
    pugi::xml_attribute difficulty;
    forEachProperty(header, "numeric", [&](pugi::xml_node numeric) {
        if (!hasAttributeValue(numeric, "name", "difficulty")) return true;
        difficulty = numeric.attribute("value");
        return !difficulty;
    });
    difficulty_ = difficulty.as_int();

    // Every numeric property, then every text property (so a text one wins
    // over a numeric one of the same name).
    properties_ = eng::Dictionary::create();
    forEachProperty(header, "numeric", [&](pugi::xml_node numeric) {
        properties_->setObject(eng::makeRef<eng::Integer>(numeric.attribute("value").as_int()),
                               numeric.attribute("name").as_string());
        return true;
    });
    forEachProperty(header, "text", [&](pugi::xml_node text) {
        properties_->setObject(eng::makeRef<eng::String>(text.text().as_string()), text.attribute("name").as_string());
        return true;
    });
    return true;
}
