#include "generic/model/QVGenModelHistoryCoding.h"

#include <cstring>

namespace qvhistory {

namespace {

bool fail(eng::String** error, const char* file, const char* name, const char* what) {
    if (error) *error = eng::String::createWithFormat("%s::%s: %s %s", file, "initWithCoder", name, what);
    return false;
}

}  // namespace

SharedValues::SharedValues() {
    const char* names[5] = {"default", "hint", "mark", HISTORY_GROUP_START, HISTORY_GROUP_END};
    for (int i = 0; i < 5; ++i) {
        kinds[i] = eng::adoptRef(new eng::String());
        kinds[i]->init(names[i]);
    }
}

bool missing(eng::String** error, const char* file, const char* name) { return fail(error, file, name, "empty"); }

bool invalid(eng::String** error, const char* file, const char* name) { return fail(error, file, name, "invalid"); }

NodeFields gatherFields(const pugi::xml_node& element, FieldsInUse inUse) {
    NodeFields fields;
    // Bits of the fields found so far, and of those that end the walk.
    enum : unsigned { kType = 1, kIndex = 2, kFrom = 4, kTo = 8, kClass = 16 };
    constexpr unsigned kCellFields = kType | kIndex | kFrom | kTo;
    unsigned found = 0;
    unsigned wanted = inUse == FieldsInUse::Base ? kType : inUse == FieldsInUse::Cell ? kCellFields : kCellFields | kClass;
    // Only the name and, for the attributes read, the value are asked of
    // the XML library: each question is a call into it.
    for (pugi::xml_attribute attr = element.first_attribute();; attr = attr.next_attribute()) {
        const char* name = attr.name();
        // A parsed attribute always has a name; an empty one is the end of
        // the list (or an attribute made with an empty name in memory).
        if (name[0] == 0 && !attr) break;
        const char** slot = nullptr;
        unsigned bit = 0;
        switch (name[0]) {
            case 'd':
                if (sameText(name, "dataType")) slot = &fields.dataType, bit = kType;
                break;
            case 'c':
                if (sameText(name, "cellIndex")) {
                    slot = &fields.cellIndex, bit = kIndex;
                } else if (sameText(name, "class")) {
                    slot = &fields.nodeClass, bit = kClass;
                }
                break;
            case 'f':
                if (sameText(name, "fromValue")) slot = &fields.fromValue, bit = kFrom;
                break;
            case 't':
                if (sameText(name, "toValue")) slot = &fields.toValue, bit = kTo;
                break;
            default: break;
        }
        if (!slot || (found & bit)) continue;
        *slot = attr.value();
        found |= bit;
        if (bit == kClass) {
            fields.kind = classOf(*slot);
            // A base node reads nothing but its data type.
            if (fields.kind == NodeClass::Base && inUse == FieldsInUse::ByClass) wanted = kType | kClass;
        }
        if ((found & wanted) == wanted) break;
    }
    return fields;
}

eng::RefPtr<eng::String> internDataType(const char* text, size_t length) {
    SharedValues& values = shared();
    for (auto& kind : values.kinds) {
        if (kind->length() == length && std::memcmp(kind->getCString(), text, length) == 0) return kind;
    }
    eng::RefPtr<eng::String> fresh = eng::adoptRef(new eng::String());
    fresh->init(std::string(text, length));
    return fresh;
}

void assignNewDataType(eng::RefPtr<eng::String>& target, const char* text) {
    auto* fresh = new eng::String();
    fresh->init(std::string(text));
    target.adopt(fresh);
}

}  // namespace qvhistory
