// The save file ("save.xml"), generic part: the header with the time stamps,
// the play time, the solved flag and the references to the puzzle. The
// game's subclass adds the cell values, checked-off clues and markers
// (QVMosFormatSave).
#pragma once

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

class QVGenFormatSave : public eng::Ref {
public:
    static QVGenFormatSave* create();
    bool init() { return true; }

    // The string setters retain the new object (which may be none) and
    // release the old one; given the object they hold, they do nothing.
    virtual eng::String* getFirstSave() const { return firstSave_; }
    virtual void setFirstSave(eng::String* value) { firstSave_ = value; }
    virtual eng::String* getLastSave() const { return lastSave_; }
    virtual void setLastSave(eng::String* value) { lastSave_ = value; }
    virtual eng::String* getFamilyRef() const { return familyRef_; }
    virtual void setFamilyRef(eng::String* value) { familyRef_ = value; }
    virtual eng::String* getVariantRef() const { return variantRef_; }
    virtual void setVariantRef(eng::String* value) { variantRef_ = value; }
    virtual eng::String* getMemberRef() const { return memberRef_; }
    virtual void setMemberRef(eng::String* value) { memberRef_ = value; }
    virtual eng::String* getSerial() const { return serial_; }
    virtual void setSerial(eng::String* value) { serial_ = value; }
    // Seconds of play.
    virtual int getTotal() const { return total_; }
    virtual void setTotal(int total) { total_ = total; }
    virtual bool getSolved() const { return solved_; }
    virtual void setSolved(bool solved) { solved_ = solved; }
    // root: the document's first element. A root that is none or has no
    // children reads as no progress (true, nothing changed). Otherwise
    // requires `header` with `time`, `flags` and `code`; what was read before
    // a failure stays.
    virtual bool fromXML(pugi::xml_node root, eng::String** error);
    // Appends `header` (time, flags, code) and an empty `data` to root.
    virtual bool toXML(pugi::xml_node root);

    // True for the root of a save that holds nothing.
    static bool isEmptyRoot(pugi::xml_node root) { return !root || !root.first_child(); }

private:
    eng::RefPtr<eng::String> firstSave_;
    eng::RefPtr<eng::String> lastSave_;
    eng::RefPtr<eng::String> familyRef_;
    eng::RefPtr<eng::String> variantRef_;
    eng::RefPtr<eng::String> memberRef_;
    eng::RefPtr<eng::String> serial_;
    int total_ = 0;
    bool solved_ = false;
};
