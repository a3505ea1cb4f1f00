// The puzzle file's `header` element: identity, name, versions, code,
// difficulty and the table of numeric and text properties.
#pragma once

#include <pugixml.hpp>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/format/QVGenFormatCode.h"
#include "generic/format/QVGenFormatVersion.h"

class QVGenFormatHeader : public eng::Ref {
public:
    static QVGenFormatHeader* create();
    bool init() { return true; }

    // Every reference is none and the difficulty 0 until read.
    virtual eng::String* getGuid() const { return guid_; }
    virtual eng::String* getSerialNumber() const { return serialNumber_; }
    virtual eng::String* getName() const { return name_; }
    virtual eng::String* getBuilderVersion() const { return builderVersion_; }
    virtual eng::String* getCreationDate() const { return creationDate_; }
    virtual QVGenFormatVersion* getFormatVersion() const { return formatVersion_; }
    virtual QVGenFormatCode* getCode() const { return code_; }
    virtual int getDifficulty() const { return difficulty_; }
    // Key: property name; value: an integer object (numeric property) or a
    // string object (text property; it wins over a numeric one of the same
    // name).
    virtual eng::Dictionary* getProperties() const { return properties_; }
    // The name of the difficulty when it lies between the minimum and the
    // maximum value, else a new empty string (autoreleased).
    virtual eng::String* getDifficultyName() const;
    // Text children first (optional), then `formatVersion` and `code`
    // (required; a failure stops here), then the properties.
    virtual bool fromXML(pugi::xml_node header, eng::String** error);

private:
    eng::RefPtr<eng::String> guid_;
    eng::RefPtr<eng::String> serialNumber_;
    eng::RefPtr<eng::String> name_;
    eng::RefPtr<eng::String> builderVersion_;
    eng::RefPtr<eng::String> creationDate_;
    eng::RefPtr<QVGenFormatVersion> formatVersion_;
    eng::RefPtr<QVGenFormatCode> code_;
    int difficulty_ = 0;
    eng::RefPtr<eng::Dictionary> properties_;
};
