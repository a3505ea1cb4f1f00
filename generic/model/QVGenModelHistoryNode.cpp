/*
 * Keeps a history node's data type as a reference-counted string and moves it to and from the
 * "dataType" attribute; initWithCoder gathers the fields that initWithFields then stores.
 */
#include "generic/model/QVGenModelHistoryNode.h"

#include <string>

#include "generic/model/QVGenModelHistoryCoding.h"

QVGenModelHistoryNode* QVGenModelHistoryNode::create(eng::String* dataType) {
    return eng::createWith<QVGenModelHistoryNode>(dataType);
}

QVGenModelHistoryNode* QVGenModelHistoryNode::create(const std::string& dataType) {
    // The temporary reference lasts until this statement ends, which keeps the string alive while
    // create() works with the raw pointer.
    return create(qvhistory::internDataType(dataType.data(), dataType.size()).get());
}

eng::String* QVGenModelHistoryNode::getDataType() const { return dataType_.get(); }

bool QVGenModelHistoryNode::init(eng::String* dataType) {
    dataType_ = dataType;
    return true;
}

bool QVGenModelHistoryNode::isDataType(const char* type) const {
    return dataType_ && type && dataType_->getString() == type;
}

bool QVGenModelHistoryNode::initWithCoder(const pugi::xml_node& element, eng::String** error) {
    return initWithFields(qvhistory::gatherFields(element, qvhistory::FieldsInUse::Base), error);
}

bool QVGenModelHistoryNode::initWithFields(const qvhistory::NodeFields& fields, eng::String** error) {
    const char* text = fields.dataType;
    // Null means the attribute is absent; dataType="" is not null, so it reads successfully as an
    // empty string.
    if (!text) {
        dataType_ = qvhistory::internDataType("", 0);
        return qvhistory::missing(error, __FILE__, "dataType");
    }
    qvhistory::assignDataType(dataType_, text);
    return true;
}

void QVGenModelHistoryNode::encodeWithCoder(pugi::xml_node& element) const {
    // A node with no type writes an empty attribute, which reads back without the "empty" error.
    element.append_attribute("dataType").set_value(dataType_ ? dataType_->getCString() : "");
}
