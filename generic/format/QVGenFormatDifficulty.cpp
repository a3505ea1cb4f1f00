/*
 * Hands out one shared table of difficulty names; a caller that alters the array alters it for all
 * later callers.
 */
#include "generic/format/QVGenFormatDifficulty.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

eng::Array* QVGenFormatDifficulty::getNames() {
    static eng::RefPtr<eng::Array> names;
    if (!names) {
        // Eight entries cover 0 to 7, so a higher getMaxValue() needs another name here.
        static const char* const kNames[] = {"Not available", "Ultra easy", "Very easy", "Easy",
                                             "Medium",        "Medium plus", "Hard",     "Very hard"};
        names = eng::makeRef<eng::Array>();
        for (const char* name : kNames) names->addObject(eng::makeRef<eng::String>(name));
    }
    return names;
}
