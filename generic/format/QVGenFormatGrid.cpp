#include "generic/format/QVGenFormatGrid.h"

#include <string>

#include "generic/format/QVGenFormat.h"

namespace {

// The node is named "row" (compared in place: a grid has hundreds of them).
bool isRow(pugi::xml_node node) {
    const char* name = node.name();
    return name[0] == 'r' && name[1] == 'o' && name[2] == 'w' && name[3] == '\0';
}

}  // namespace

QVGenFormatGrid* QVGenFormatGrid::create() { return eng::createWith<QVGenFormatGrid>(); }

bool QVGenFormatGrid::init() {
    rows_ = eng::adoptRef(new eng::Array());
    return true;
}

bool QVGenFormatGrid::fromXML(pugi::xml_node node, eng::String** error) { return fromXML(node, error, false); }

bool QVGenFormatGrid::fromXML(pugi::xml_node node, eng::String** error, bool split) {
    rows_->removeAllObjects();
    // The rows' texts (kept until each row is split), or their integers, in
    // a few shared blocks.
    eng::RefPtr<QVGenFormatRow::Block> block;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (!isRow(child)) continue;
        if (rows_->count() >= static_cast<size_t>(QVGenFormat::MAX_ROWS))
            return QVGenFormat::outOfRange(error, __FILE__, "row");
        // Not value-initialised: every member has its initialiser.
        auto row = eng::adoptRef(new QVGenFormatRow);
        row->init();
        if (!row->fromXML(child, error, block, split)) return false;
        size_t place = rows_->count();
        if (row->readY()) {
            int y = row->getY();
            if (y < 0 || static_cast<size_t>(y) > rows_->count()) return QVGenFormat::outOfRange(error, __FILE__, "y");
            place = static_cast<size_t>(y);
        }
        rows_->insertObject(row, place);
    }
    return true;
}

bool QVGenFormatGrid::toXML(pugi::xml_node node) {
    int i = 0;
    for (eng::Ref* item : *rows_) {
        auto* row = dynamic_cast<QVGenFormatRow*>(item);
        if (!row) continue;
        row->setY(i++);
        if (!row->toXML(node.append_child("row"))) return false;
    }
    return true;
}
