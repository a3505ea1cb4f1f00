// An engine object carrying a fragment of XML: the attributes and children of
// the single element "object" under its own document. History nodes keep the
// extra data of a change this way.
#pragma once

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

// Objects that can write themselves into an XML element and read themselves
// back from one. Reading reports failure by setting `error` (an autoreleased
// string object); leaving it null means success.
class QVGenObjectXmlInit {
public:
    virtual ~QVGenObjectXmlInit() = default;
    virtual void encodeWithXml(pugi::xml_node node) = 0;
    virtual void initWithXml(pugi::xml_node node, eng::String*& error) = 0;
};

class QVGenObjectXml : public eng::Ref {
public:
    // The attributes and children of `element` copied under "object" (the
    // element's own name is not kept). Autoreleased.
    static QVGenObjectXml* create(pugi::xml_node element);
    // "object" filled by `source`'s write operation. Autoreleased.
    static QVGenObjectXml* create(QVGenObjectXmlInit* source);

    bool init(pugi::xml_node element);
    bool init(QVGenObjectXmlInit* source);

    // The carried "object" element.
    pugi::xml_node getObjectNode() const { return document_.child("object"); }
    // Appends copies of the fragment's attributes and children to `destination`.
    void copyToXmlNode(pugi::xml_node destination) const;
    // Lets `target` read itself from the fragment; true when it set no error.
    bool copyToObject(QVGenObjectXmlInit* target) const;

    // Appends every attribute of `source`, in order, then a copy of every child
    // (same kind and name, filled recursively) to `destination`.
    static void copyXmlNode(pugi::xml_node destination, pugi::xml_node source);

private:
    pugi::xml_document document_;
};
