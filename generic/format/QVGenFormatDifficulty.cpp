#include "generic/format/QVGenFormatDifficulty.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

eng::Array* QVGenFormatDifficulty::getNames() {
    static eng::RefPtr<eng::Array> names;
    if (!names) {
        static const char* const kNames[] = {"Not available", "Ultra easy", "Very easy", "Easy",
                                             "Medium",        "Medium plus", "Hard",     "Very hard"};
        names = eng::adoptRef(new eng::Array());
        for (const char* name : kNames) {
            auto* s = new eng::String();
            s->init(name);
            names->addObject(s);
            s->release();
        }
    }
    return names;
}
