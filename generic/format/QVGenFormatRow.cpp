#include "generic/format/QVGenFormatRow.h"

#include "generic/format/QVGenFormat.h"

QVGenFormatRow* QVGenFormatRow::create() { return eng::createWith<QVGenFormatRow>(); }

QVGenFormatRow* QVGenFormatRow::create(const eng::Array* cells) { return eng::createWith<QVGenFormatRow>(cells); }

bool QVGenFormatRow::init() {
    cells_ = eng::adoptRef(new eng::Array());
    return true;
}

bool QVGenFormatRow::init(const eng::Array* cells) {
    if (!cells) return init();
    cells_ = eng::adoptRef(static_cast<eng::Array*>(cells->copy()));
    return true;
}

void QVGenFormatRow::setCells(eng::Array* cells) {
    if (cells)
        cells_ = cells;
    else
        cells_ = eng::adoptRef(new eng::Array());
}

bool QVGenFormatRow::fromXML(pugi::xml_node node, eng::String** error) {
    if (pugi::xml_attribute y = node.attribute("y")) y_ = y.as_int();
    pugi::xml_text text = node.text();
    if (!text) return QVGenFormat::missing(error, __FILE__, "text()");
    eng::Array* cells = QVGenFormat::splitTokens(text.get(), QVGenFormat::MAX_COLUMNS);
    if (!cells) return QVGenFormat::outOfRange(error, __FILE__, "text()");
    cells_ = cells;
    return true;
}

bool QVGenFormatRow::toXML(pugi::xml_node node) {
    if (!node.append_attribute("y").set_value(y_)) return false;
    eng::String* joined = QVGenFormat::joinTokens(cells_, " ");
    return node.append_child(pugi::node_pcdata).set_value(joined->getCString());
}
