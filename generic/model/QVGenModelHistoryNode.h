// One entry of the undo history: a node knows its kind (its data type) and
// can write itself into, and read itself back from, a "node" element of the
// history file. The base node is used for the group markers; changes of a
// cell, a clue or a marker are QVGenModelCellHistoryNode.
#pragma once

#include <cstddef>
#include <string>

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/model/QVGenModelHistoryCoding.h"
#include "generic/model/QVGenModelHistoryNodePool.h"

class QVGenModelHistoryNode : public eng::Ref {
public:
    // A new node of the given kind (autoreleased), or null when init fails.
    static QVGenModelHistoryNode* create(eng::String* dataType);
    static QVGenModelHistoryNode* create(const std::string& dataType);

    QVGenModelHistoryNode() = default;

    // Nodes come from the history's node pool (QVGenModelHistoryNodePool.h).
    static void* operator new(std::size_t size) { return qvhistory::allocateNode(size); }
    static void operator delete(void* memory, std::size_t size) { qvhistory::freeNode(memory, size); }

    virtual eng::String* getDataType() const;
    virtual bool init(eng::String* dataType);
    // Reads the node's attributes from `element`. A missing "dataType" sets
    // *error (when error is not null) to "<file>::initWithCoder: dataType
    // empty" and gives false; the data type is then the empty string.
    virtual bool initWithCoder(const pugi::xml_node& element, eng::String** error);
    // Writes the node's attributes (and data) into `element`.
    virtual void encodeWithCoder(pugi::xml_node& element) const;

    // initWithCoder from attributes already gathered (the history's loader
    // walks each element's attributes once).
    bool initWithFields(const qvhistory::NodeFields& fields, eng::String** error);

    // True when the data type is `type` (false when there is none).
    bool isDataType(const char* type) const;

protected:
    eng::RefPtr<eng::String> dataType_;
};
