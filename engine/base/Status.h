// The outcome of an operation that can fail: `ok`, or not ok with a readable
// reason in `error`. The one way our own functions report a failure (the XML
// format readers keep their error objects); a result that carries data as
// well, such as eng::FileReadResult, has the same two fields.
#pragma once

#include <string>
#include <utility>

namespace eng {

struct Status {
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
    static Status success() { return Status{true, std::string()}; }
    static Status failure(std::string why) { return Status{false, std::move(why)}; }
};

}  // namespace eng
