/*
 * Reads and writes the save's data section, keeping each list either as raw text or as an array.
 * fromXML stores the text and drops the array, get splits the text on first use, and writeList
 * writes whichever form is current. init must run before the solution is read or written, because
 * both go through solution_.
 */
#include "mosaro/format/QVMosFormatSave.h"

#include <cstring>

#include "generic/format/QVGenFormat.h"

namespace {
// The text of the optional list element `name` under data into *text; false
// when it holds more than limit tokens.
bool readList(pugi::xml_node data, const char* name, size_t limit, std::string* text) {
    // pugixml gives an empty string for a missing element, so an absent list reads as an empty
    // one.
    const char* chars = data.child(name).text().as_string();
    const size_t length = std::strlen(chars);
    if (QVGenFormat::hasMoreTokensThan(chars, length, limit)) return false;
    text->assign(chars, length);
    return true;
}

bool writeText(pugi::xml_node data, const char* name, const char* joined) {
    // pugixml calls on a null node do nothing and set_value then returns false, so a failure at
    // any step of the chain shows in this result.
    return data.append_child(name).append_child(pugi::node_pcdata).set_value(joined);
}
}  // namespace

eng::Array* QVMosFormatSave::List::get(size_t limit) const {
    if (!array) {
        // The read counted the tokens, so the split is never refused.
        eng::Array* tokens = QVGenFormat::splitTokens(text.c_str(), limit);
        // An empty array stands in for no tokens, since a null array would mean that the list is
        // still text.
        array = tokens ? tokens : eng::Array::create();
        // Swapping with a temporary releases the buffer, which clear() need not do.
        std::string().swap(text);
    }
    return array;
}

bool QVMosFormatSave::writeList(pugi::xml_node data, const char* name, const List& list) {
    if (!list.array) {
        // Still the text read: no tokens is no element, as for an empty array.
        const std::string joined = QVGenFormat::joinedTokens(list.text.c_str());
        return joined.empty() || writeText(data, name, joined.c_str());
    }
    if (list.array->empty()) return true;
    return writeText(data, name, QVGenFormat::joinTokens(list.array, " ")->getCString());
}

eng::Array* QVMosFormatSave::getHints() const { return hints_.get(QVGenFormat::MAX_HINT_TOKENS); }
eng::Array* QVMosFormatSave::getMarks() const { return marks_.get(QVGenFormat::MAX_MARK_TOKENS); }

QVMosFormatSave* QVMosFormatSave::create() { return eng::createWith<QVMosFormatSave>(); }

bool QVMosFormatSave::init() {
    if (!QVGenFormatSave::init()) return false;
    solution_ = eng::adoptRef(new QVGenFormatGrid());
    hints_.array = eng::adoptRef(new eng::Array());
    marks_.array = eng::adoptRef(new eng::Array());
    return solution_->init();
}

void QVMosFormatSave::setSolution(QVGenFormatGrid* solution) {
    if (solution) {
        solution_ = solution;
    } else {
        solution_ = eng::adoptRef(new QVGenFormatGrid());
        solution_->init();
    }
}

bool QVMosFormatSave::fromXML(pugi::xml_node root, eng::String** error) {
    if (isEmptyRoot(root)) return true;
    if (!QVGenFormatSave::fromXML(root, error)) return false;
    pugi::xml_node data = root.child("data");
    if (!data) return QVGenFormat::missing(error, __FILE__, "data");
    pugi::xml_node solution = data.child("solution");
    if (!solution) return QVGenFormat::missing(error, __FILE__, "solution");
    if (!solution_->fromXML(solution, error)) return false;
    std::string text;
    if (!readList(data, "hints", QVGenFormat::MAX_HINT_TOKENS, &text))
        return QVGenFormat::outOfRange(error, __FILE__, "hints");
    // The list changes only once its text has passed the limit. The swap leaves the old text in
    // the local, which the next readList overwrites.
    hints_.text.swap(text);
    // Dropping the array makes the new text current; otherwise get and writeList would go on using
    // the old array.
    hints_.array = nullptr;
    if (!readList(data, "marks", QVGenFormat::MAX_MARK_TOKENS, &text))
        return QVGenFormat::outOfRange(error, __FILE__, "marks");
    marks_.text.swap(text);
    marks_.array = nullptr;
    return true;
}

bool QVMosFormatSave::toXML(pugi::xml_node root) {
    if (!QVGenFormatSave::toXML(root)) return false;
    // The generic write must come first, because `data` is looked up here and not created.
    pugi::xml_node data = root.child("data");
    if (!solution_->toXML(data.append_child("solution"))) return false;
    return writeList(data, "hints", hints_) && writeList(data, "marks", marks_);
}
