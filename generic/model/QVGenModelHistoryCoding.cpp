#include "generic/model/QVGenModelHistoryCoding.h"

#include <climits>
#include <cstring>

namespace qvhistory {

namespace {

bool fail(eng::String** error, const char* file, const char* name, const char* what) {
    if (error) *error = eng::String::createWithFormat("%s::%s: %s %s", file, "initWithCoder", name, what);
    return false;
}

// Values that are shared: -1 (empty), 0 and 1 (flags, blank) and palette ids.
constexpr int kSharedMin = -1;
constexpr int kSharedMax = 1023;

struct SharedValues {
    eng::RefPtr<eng::Integer> integers[kSharedMax - kSharedMin + 1];
    eng::RefPtr<eng::String> kinds[5];
    SharedValues() {
        for (int v = kSharedMin; v <= kSharedMax; ++v) {
            integers[v - kSharedMin] = eng::adoptRef(new eng::Integer());
            integers[v - kSharedMin]->init(v);
        }
        const char* names[5] = {"default", "hint", "mark", "group_start", "group_end"};
        for (int i = 0; i < 5; ++i) {
            kinds[i] = eng::adoptRef(new eng::String());
            kinds[i]->init(names[i]);
        }
    }
};

SharedValues& shared() {
    static SharedValues values;
    return values;
}

// Equal texts; the literal's length is known, so this is a few compares.
template <size_t N>
inline bool sameText(const char* text, const char (&literal)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (text[i] != literal[i]) return false;
    }
    return true;
}

}  // namespace

bool missing(eng::String** error, const char* file, const char* name) { return fail(error, file, name, "empty"); }

bool invalid(eng::String** error, const char* file, const char* name) { return fail(error, file, name, "invalid"); }

bool parseDecimal(const char* text, int* value) {
    if (!text) return false;
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > 2147483648LL) return false;
    }
    if (*p) return false;
    if (negative) n = -n;
    if (n > INT_MAX || n < INT_MIN) return false;
    *value = static_cast<int>(n);
    return true;
}

NodeFields gatherFields(const pugi::xml_node& element) {
    NodeFields fields;
    for (pugi::xml_attribute attr = element.first_attribute(); attr; attr = attr.next_attribute()) {
        const char* name = attr.name();
        pugi::xml_attribute* slot = nullptr;
        switch (name[0]) {
            case 'd': slot = sameText(name, "dataType") ? &fields.dataType : nullptr; break;
            case 'c':
                slot = sameText(name, "cellIndex") ? &fields.cellIndex
                       : sameText(name, "class")   ? &fields.nodeClass
                                                   : nullptr;
                break;
            case 'f': slot = sameText(name, "fromValue") ? &fields.fromValue : nullptr; break;
            case 't': slot = sameText(name, "toValue") ? &fields.toValue : nullptr; break;
            default: break;
        }
        if (slot && !*slot) *slot = attr;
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

void assignInteger(eng::RefPtr<eng::Ref>& target, int value) {
    if (value >= kSharedMin && value <= kSharedMax) {
        target = shared().integers[value - kSharedMin].get();
        return;
    }
    auto* fresh = new eng::Integer();
    fresh->init(value);
    target.adopt(fresh);
}

eng::RefPtr<eng::Integer> integerObject(int value) {
    if (value >= kSharedMin && value <= kSharedMax) return shared().integers[value - kSharedMin];
    eng::RefPtr<eng::Integer> fresh = eng::adoptRef(new eng::Integer());
    fresh->init(value);
    return fresh;
}

}  // namespace qvhistory
