/*
 * Fills a notification's payload: the short create passes its defaults to the long one, which
 * hands the arguments on to init.
 */
#include "generic/model/QVGenModelUpdateNotification.h"

QVGenModelUpdateNotification* QVGenModelUpdateNotification::create(eng::String* name, eng::Ref* sender) {
    return create(name, sender, -1, nullptr, nullptr);
}

QVGenModelUpdateNotification* QVGenModelUpdateNotification::create(eng::String* name, eng::Ref* sender,
                                                                   int32_t cellIndex, eng::Ref* oldValue,
                                                                   eng::Ref* newValue) {
    return eng::createWith<QVGenModelUpdateNotification>(name, sender, cellIndex, oldValue, newValue);
}

bool QVGenModelUpdateNotification::init(eng::String* name, eng::Ref* sender, int32_t cellIndex,
                                        eng::Ref* oldValue, eng::Ref* newValue) {
    // Nothing is checked, and init reports success in any case. A null name is accepted, and
    // isNamed then answers false for whatever text it is given.
    name_ = name;
    sender_ = sender;
    cellIndex_ = cellIndex;
    oldValue_ = oldValue;
    newValue_ = newValue;
    return true;
}
