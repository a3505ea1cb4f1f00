// The puzzle file's format version: header/formatVersion, attributes `major`
// and `minor`, both required.
#pragma once

#include <pugixml.hpp>

#include "engine/base/Value.h"

class QVGenFormatVersion : public eng::Ref {
public:
    static QVGenFormatVersion* create();
    bool init() { return true; }

    // Both numbers are stored only when both attributes are present.
    virtual bool fromXML(pugi::xml_node node, eng::String** error);

    // Read by tests only; no reader or writer uses the numbers.
    int getMajorValue() const { return major_; }
    int getMinorValue() const { return minor_; }

private:
    int major_ = 0;
    int minor_ = 0;
};
