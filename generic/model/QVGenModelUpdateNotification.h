// Payload of every notification the board model posts: the name it is posted
// under, the model that posted it, the cell or clue concerned (-1 for none)
// and the values before and after the change. It keeps all of them alive for
// as long as an observer keeps it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

class QVGenModelUpdateNotification : public eng::Ref {
public:
    // cellIndex -1, no values; autoreleased.
    static QVGenModelUpdateNotification* create(eng::String* name, eng::Ref* sender);
    static QVGenModelUpdateNotification* create(eng::String* name, eng::Ref* sender, int32_t cellIndex,
                                                eng::Ref* oldValue, eng::Ref* newValue);

    bool init(eng::String* name, eng::Ref* sender, int32_t cellIndex, eng::Ref* oldValue, eng::Ref* newValue);

    virtual eng::String* getName() const { return name_; }
    virtual eng::Ref* getSender() const { return sender_; }
    virtual int32_t getCellIndex() const { return cellIndex_; }
    virtual eng::Ref* getOldValue() const { return oldValue_; }
    virtual eng::Ref* getNewValue() const { return newValue_; }

    // True when the payload carries this name.
    bool isNamed(const std::string& name) const { return name_ && name_->getString() == name; }

private:
    eng::RefPtr<eng::String> name_;
    eng::RefPtr<eng::Ref> sender_;
    int32_t cellIndex_ = -1;
    eng::RefPtr<eng::Ref> oldValue_;
    eng::RefPtr<eng::Ref> newValue_;
};
