/*
 * Holds one element, "object", in a private XML document and moves data in and out of it by deep
 * copy. Both init overloads add that element first and then fill it, from an existing element or
 * by letting a source object write itself; the two copy methods read it back through
 * getObjectNode. Init is meant to run once per object: it appends, while getObjectNode returns the
 * first "object".
 */
#include "generic/model/QVGenObjectXml.h"

#include <utility>
#include <vector>

QVGenObjectXml* QVGenObjectXml::create(pugi::xml_node element) { return eng::createWith<QVGenObjectXml>(element); }

QVGenObjectXml* QVGenObjectXml::create(QVGenObjectXmlInit* source) {
    return eng::createWith<QVGenObjectXml>(source);
}

bool QVGenObjectXml::init(pugi::xml_node element) {
    pugi::xml_node object = document_.append_child("object");
    copyXmlNode(object, element);
    return true;
}

bool QVGenObjectXml::init(QVGenObjectXmlInit* source) {
    pugi::xml_node object = document_.append_child("object");
    // A null source still succeeds and leaves "object" empty.
    if (source) source->encodeWithXml(object);
    return true;
}

void QVGenObjectXml::copyToXmlNode(pugi::xml_node destination) const { copyXmlNode(destination, getObjectNode()); }

bool QVGenObjectXml::copyToObject(QVGenObjectXmlInit* target) const {
    if (!target) return false;
    eng::String* error = nullptr;
    target->initWithXml(getObjectNode(), error);
    // An error string of length zero counts as success, just like a null one.
    return !error || error->length() == 0;
}

void QVGenObjectXml::copyXmlNode(pugi::xml_node destination, pugi::xml_node source) {
    if (!destination || !source) return;
    // Depth-first with an explicit stack: a deeply nested fragment read from a
    // file must not exhaust the call stack.
    std::vector<std::pair<pugi::xml_node, pugi::xml_node>> pending{{destination, source}};
    while (!pending.empty()) {
        auto [to, from] = pending.back();
        pending.pop_back();
        for (pugi::xml_attribute a : from.attributes()) to.append_attribute(a.name()).set_value(a.value());
        // Children are appended in order now; their contents are filled later.
        std::vector<std::pair<pugi::xml_node, pugi::xml_node>> children;
        for (pugi::xml_node child : from.children()) {
            pugi::xml_node copy = to.append_child(child.type());
            if (!copy) continue;  // a kind that cannot live here (e.g. a declaration)
            // Elements carry a name, text-like nodes a value, and a processing instruction both.
            if (child.type() == pugi::node_element || child.type() == pugi::node_pi) copy.set_name(child.name());
            if (child.type() != pugi::node_element) copy.set_value(child.value());
            children.emplace_back(copy, child);
        }
        // Reversed so that the first child ends up on top of the stack and is filled first; the
        // order in the result was already fixed by append_child.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}
