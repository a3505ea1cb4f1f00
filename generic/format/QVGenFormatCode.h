// The puzzle's code: header/code, attributes `family`, `variant` and `model`,
// all required.
#pragma once

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

class QVGenFormatCode : public eng::Ref {
public:
    static QVGenFormatCode* create();
    bool init() { return true; }

    // None until read.
    virtual eng::String* getFamily() const { return family_; }
    virtual eng::String* getVariant() const { return variant_; }
    virtual eng::String* getModel() const { return model_; }
    // The first missing attribute is the item of the error; the three strings
    // are replaced only when all are present.
    virtual bool fromXML(pugi::xml_node node, eng::String** error);

private:
    eng::RefPtr<eng::String> family_;
    eng::RefPtr<eng::String> variant_;
    eng::RefPtr<eng::String> model_;
};
