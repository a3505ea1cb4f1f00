/*
 * Adds a solution grid and two token lists to the generic save, kept under its data element.
 * Creation fills all three with empty objects, which reading then replaces or fills. A read goes
 * through the base, the grid, the hints and the marks in that order and stops at the first
 * failure, so members read earlier keep their new contents.
 */
#include "mosaro/QVMosFormatSave.h"

#include "generic/app/QVAppUtils.h"
#include "generic/format/QVGenFormat.h"

namespace {
// The tokens of the optional list element `name` under data into *list;
// false when they are more than limit.
bool readList(pugi::xml_node data, const char* name, size_t limit, eng::RefPtr<eng::Array>* list) {
    // pugixml gives empty text for a missing child, so an absent list takes the same path as an
    // empty one.
    const char* text = data.child(name).text().as_string();
    eng::Array* tokens = QVGenFormat::splitTokens(text, limit);
    // Leaving before the assignment keeps the caller's previous list when the limit is exceeded.
    if (!tokens) return false;
    *list = tokens;
    return true;
}

bool writeList(pugi::xml_node data, const char* name, const eng::Array* list) {
    if (!list || list->empty()) return true;
    // The pairs (3, 5) and (3, 6) are held flat and come out as "3 5 3 6".
    eng::String* joined = QVAppUtils::arrayComponentsJoinedByString(list, " ");
    return data.append_child(name).append_child(pugi::node_pcdata).set_value(joined->getCString());
}
}  // namespace

QVMosFormatSave* QVMosFormatSave::create() { return eng::createWith<QVMosFormatSave>(); }

bool QVMosFormatSave::init() {
    if (!QVGenFormatSave::init()) return false;
    solution_ = eng::adoptRef(new QVGenFormatGrid());
    hints_ = eng::adoptRef(new eng::Array());
    marks_ = eng::adoptRef(new eng::Array());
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
    // Success here touches no member, so a newly created save keeps its empty grid and lists.
    if (isEmptyRoot(root)) return true;
    if (!QVGenFormatSave::fromXML(root, error)) return false;
    pugi::xml_node data = root.child("data");
    if (!data) return QVGenFormat::missing(error, __FILE__, "data");
    pugi::xml_node solution = data.child("solution");
    if (!solution) return QVGenFormat::missing(error, __FILE__, "solution");
    if (!solution_->fromXML(solution, error)) return false;
    if (!readList(data, "hints", QVGenFormat::MAX_HINT_TOKENS, &hints_))
        return QVGenFormat::outOfRange(error, __FILE__, "hints");
    if (!readList(data, "marks", QVGenFormat::MAX_MARK_TOKENS, &marks_))
        return QVGenFormat::outOfRange(error, __FILE__, "marks");
    return true;
}

bool QVMosFormatSave::toXML(pugi::xml_node root) {
    if (!QVGenFormatSave::toXML(root)) return false;
    // Looked up, not created: the base write has to come first.
    pugi::xml_node data = root.child("data");
    if (!solution_->toXML(data.append_child("solution"))) return false;
    return writeList(data, "hints", hints_) && writeList(data, "marks", marks_);
}
