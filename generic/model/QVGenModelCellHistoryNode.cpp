/*
 * Builds, reads and writes the history node that holds a cell index, a value before, a value after
 * and optional extra data. The string-based factories turn the type name into an interned string
 * and pass it to the factories that take an eng::String, which hand their arguments to
 * eng::createWith. Loading gathers the attributes of an XML element first and then fills the node
 * from them, so a caller that has already gathered them can enter at the second step. Saving
 * writes the same attributes back, with the values reduced to plain integers.
 */
#include "generic/model/QVGenModelCellHistoryNode.h"

#include "generic/model/QVGenModelHistoryCoding.h"
#include "generic/model/QVGenObjectXml.h"

// A history holds one cell node per change: keep it within one slot of the
// node pool.
static_assert(sizeof(QVGenModelCellHistoryNode) <= qvhistory::kSlotBytes, "cell history node outgrew its pool slot");

QVGenModelCellHistoryNode* QVGenModelCellHistoryNode::create(eng::String* dataType) {
    return eng::createWith<QVGenModelCellHistoryNode>(dataType);
}

QVGenModelCellHistoryNode* QVGenModelCellHistoryNode::create(const std::string& dataType) {
    // The pointer from get() is needed only during the nested call, and a temporary holding it
    // lives until the whole return expression is done.
    return create(qvhistory::internDataType(dataType.data(), dataType.size()).get());
}

QVGenModelCellHistoryNode* QVGenModelCellHistoryNode::create(eng::String* dataType, int cellIndex,
                                                             eng::Ref* fromValue, eng::Ref* toValue,
                                                             QVGenObjectXml* data) {
    return eng::createWith<QVGenModelCellHistoryNode>(dataType, cellIndex, fromValue, toValue, data);
}

QVGenModelCellHistoryNode* QVGenModelCellHistoryNode::create(const std::string& dataType, int cellIndex,
                                                             eng::Ref* fromValue, eng::Ref* toValue,
                                                             QVGenObjectXml* data) {
    return create(qvhistory::internDataType(dataType.data(), dataType.size()).get(), cellIndex, fromValue,
                  toValue, data);
}

QVGenModelCellHistoryNode* QVGenModelCellHistoryNode::create(int cellIndex, eng::Ref* fromValue,
                                                             eng::Ref* toValue, QVGenObjectXml* data) {
    return create(std::string("default"), cellIndex, fromValue, toValue, data);
}

QVGenModelCellHistoryNode::~QVGenModelCellHistoryNode() = default;

// Clears the cell fields before the base init runs, so the node is empty even when that init
// returns false.
bool QVGenModelCellHistoryNode::init(eng::String* dataType) {
    cellIndex_ = NO_CELL;
    fromValue_.reset();
    toValue_.reset();
    setData(nullptr);
    return QVGenModelHistoryNode::init(dataType);
}

bool QVGenModelCellHistoryNode::init(eng::String* dataType, int cellIndex, eng::Ref* fromValue,
                                     eng::Ref* toValue, QVGenObjectXml* data) {
    // The base goes first here: if it fails, the index, values and data keep what they held
    // before.
    if (!QVGenModelHistoryNode::init(dataType)) return false;
    cellIndex_ = cellIndex;
    fromValue_ = fromValue;
    toValue_ = toValue;
    setData(data);
    return true;
}

// Sets both members together so they name the same object: dataRef_ as a plain engine object,
// data_ with its own type so that getData() needs no cast. The conversion to eng::Ref needs the
// full definition of QVGenObjectXml, which this source includes.
void QVGenModelCellHistoryNode::setData(QVGenObjectXml* data) {
    eng::Ref* asRef = data;
    dataRef_ = asRef;
    data_ = data;
}

int QVGenModelCellHistoryNode::getCellIndex() const { return cellIndex_; }
eng::Ref* QVGenModelCellHistoryNode::getFromValue() const { return fromValue_.get(); }
eng::Ref* QVGenModelCellHistoryNode::getToValue() const { return toValue_.get(); }
QVGenObjectXml* QVGenModelCellHistoryNode::getData() const { return data_; }

namespace {
int intOf(const eng::Ref* value, int fallback) {
    // dynamic_cast yields null for a null pointer as well as for another type, so both cases end
    // in the fallback.
    const auto* number = dynamic_cast<const eng::Integer*>(value);
    return number ? number->getValue() : fallback;
}
}  // namespace

int QVGenModelCellHistoryNode::getFromInt(int fallback) const { return intOf(fromValue_.get(), fallback); }
int QVGenModelCellHistoryNode::getToInt(int fallback) const { return intOf(toValue_.get(), fallback); }

bool QVGenModelCellHistoryNode::initWithCoder(const pugi::xml_node& element, eng::String** error) {
    return initWithFields(element, qvhistory::gatherFields(element, qvhistory::FieldsInUse::Cell), error);
}

bool QVGenModelCellHistoryNode::initWithFields(const pugi::xml_node& element, const qvhistory::NodeFields& fields,
                                               eng::String** error) {
    // Without a usable base part nothing else is read, and the cell fields stay untouched.
    if (!QVGenModelHistoryNode::initWithFields(fields, error)) return false;
    // Assigned again only in the failure branches below, so a good later field does not hide an
    // earlier bad one, and reading goes on to the end.
    bool ok = true;

    // The cell index of a damaged node stays "no cell", so that replaying
    // it touches nothing (a 0 would rewrite the first cell of the board).
    const char* text = fields.cellIndex;
    int number = 0;
    if (!text) {
        ok = qvhistory::missing(error, __FILE__, "cellIndex");
    } else if (!qvhistory::parseDecimal(text, &number)) {
        ok = qvhistory::invalid(error, __FILE__, "cellIndex");
    } else {
        cellIndex_ = number;
    }

    static const char* const kValueNames[2] = {"fromValue", "toValue"};
    eng::RefPtr<eng::Ref>* targets[2] = {&fromValue_, &toValue_};
    const char* const sources[2] = {fields.fromValue, fields.toValue};
    for (int i = 0; i < 2; ++i) {
        text = sources[i];
        number = 0;
        if (!text) {
            ok = qvhistory::missing(error, __FILE__, kValueNames[i]);
        } else if (!qvhistory::parseDecimal(text, &number)) {
            // Drops whatever the failed parse may have left in number, so an unreadable value is
            // stored as 0, like a missing one.
            number = 0;
            ok = qvhistory::invalid(error, __FILE__, kValueNames[i]);
        }
        qvhistory::assignInteger(*targets[i], number);
    }

    pugi::xml_node dataNode = element.child("data");
    // The child is optional: its absence is no error and leaves the data as it was.
    if (dataNode) setData(QVGenObjectXml::create(dataNode));
    return ok;
}

void QVGenModelCellHistoryNode::encodeWithCoder(pugi::xml_node& element) const {
    QVGenModelHistoryNode::encodeWithCoder(element);
    element.append_attribute("cellIndex").set_value(cellIndex_);
    // An integer object 5 is written as "5", while no object or a non-integer one is written as
    // "0", so that difference is lost in the saved form.
    element.append_attribute("fromValue").set_value(getFromInt(0));
    element.append_attribute("toValue").set_value(getToInt(0));
    if (data_) {
        pugi::xml_node dataNode = element.append_child("data");
        data_->copyToXmlNode(dataNode);
    }
}
