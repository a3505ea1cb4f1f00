// A history node for one changed cell (data type "default"), clue ("hint")
// or marker ("mark"): the index, the value before and the value after the
// change, and optional extra data.
#pragma once

#include <climits>
#include <string>

#include "generic/model/QVGenModelHistoryNode.h"

class QVGenObjectXml;

class QVGenModelCellHistoryNode : public QVGenModelHistoryNode {
public:
    static constexpr int NO_CELL = INT_MIN;

    // A node with no cell (NO_CELL), no values and no data.
    static QVGenModelCellHistoryNode* create(eng::String* dataType);
    static QVGenModelCellHistoryNode* create(const std::string& dataType);
    // Every field set; the objects are retained.
    static QVGenModelCellHistoryNode* create(eng::String* dataType, int cellIndex, eng::Ref* fromValue,
                                             eng::Ref* toValue, QVGenObjectXml* data);
    static QVGenModelCellHistoryNode* create(const std::string& dataType, int cellIndex, eng::Ref* fromValue,
                                             eng::Ref* toValue, QVGenObjectXml* data);
    // The same with data type "default".
    static QVGenModelCellHistoryNode* create(int cellIndex, eng::Ref* fromValue, eng::Ref* toValue,
                                             QVGenObjectXml* data);

    QVGenModelCellHistoryNode() = default;
    ~QVGenModelCellHistoryNode() override;

    bool init(eng::String* dataType) override;
    // Reads dataType first (false at once when it is missing), then
    // cellIndex, fromValue and toValue as decimal integers, each 0 when
    // missing or unreadable (a missing one sets *error and gives false, but
    // reading goes on), then the "data" child when there is one.
    bool initWithCoder(const pugi::xml_node& element, eng::String** error) override;
    void encodeWithCoder(pugi::xml_node& element) const override;
    // initWithCoder from attributes already gathered; `element` is still
    // needed for the "data" child.
    bool initWithFields(const pugi::xml_node& element, const qvhistory::NodeFields& fields, eng::String** error);

    virtual int getCellIndex() const;
    virtual eng::Ref* getFromValue() const;
    virtual eng::Ref* getToValue() const;
    virtual QVGenObjectXml* getData() const;
    virtual bool init(eng::String* dataType, int cellIndex, eng::Ref* fromValue, eng::Ref* toValue,
                      QVGenObjectXml* data);

    // The integer value of the from / to object; `fallback` when it is none
    // or not an integer object.
    int getFromInt(int fallback = 0) const;
    int getToInt(int fallback = 0) const;

private:
    void setData(QVGenObjectXml* data);

    int cellIndex_ = NO_CELL;
    eng::RefPtr<eng::Ref> fromValue_;
    eng::RefPtr<eng::Ref> toValue_;
    // Kept as a plain engine object so this header needs only the
    // declaration of QVGenObjectXml; always a QVGenObjectXml or none.
    eng::RefPtr<eng::Ref> dataRef_;
};
