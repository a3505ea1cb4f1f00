#include "generic/model/QVGenModelHistory.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "generic/model/QVGenEnvironment.h"
#include "generic/model/QVGenModelHistoryCoding.h"
#include "generic/model/QVGenModelHistoryMarkers.h"
#include "generic/model/QVGenNotifications.h"

namespace {

constexpr const char* kCellClass = "CellHistoryNode";
constexpr const char* kBaseClass = "HistoryNode";

using qvhistory::classOf;
using qvhistory::NodeClass;

bool isNodeName(const char* name) { return qvhistory::sameText(name, "node"); }

bool isNodeElement(const pugi::xml_node& element) {
    return element.type() == pugi::node_element && isNodeName(element.name());
}

// A node read from `element`, or null for a class other than the two the
// history writes (CellHistoryNode, HistoryNode).
eng::RefPtr<QVGenModelHistoryNode> readNode(const pugi::xml_node& element, eng::String** error) {
    // A damaged node is kept as read.
    const qvhistory::NodeFields fields = qvhistory::gatherFields(element, qvhistory::FieldsInUse::ByClass);
    switch (fields.kind) {
        case NodeClass::Cell: {
            eng::RefPtr<QVGenModelCellHistoryNode> node = eng::adoptRef(new QVGenModelCellHistoryNode());
            node->initWithFields(element, fields, error);
            return eng::RefPtr<QVGenModelHistoryNode>(node.get());
        }
        case NodeClass::Base: {
            eng::RefPtr<QVGenModelHistoryNode> node = eng::adoptRef(new QVGenModelHistoryNode());
            node->initWithFields(fields, error);
            return node;
        }
        case NodeClass::Unknown: break;
    }
    return nullptr;
}

// The saved position: its value when it is a whole number in 0 .. count - 1,
// otherwise count (missing, negative, too large or unreadable: everything
// can be undone).
int positionRule(const pugi::xml_node& root, int count) {
    int value = 0;
    if (!qvhistory::parseDecimal(root.attribute("position").value(), &value)) return count;
    if (value < 0 || value >= count) return count;
    return value;
}

}  // namespace

QVGenModelHistory* QVGenModelHistory::createWithPath(const std::string& path) {
    return eng::createWith<QVGenModelHistory>(path);
}

QVGenModelHistory::~QVGenModelHistory() {
    if (observing_) eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool QVGenModelHistory::init(const std::string& path) {
    position_ = -1;
    nodes_.reset();
    dirty_ = false;
    path_ = path;
    observeClosing();
    load();
    if (!nodes_) {
        nodes_ = eng::Array::create();
        position_ = 0;
    }
    dirty_ = false;
    return true;
}

void QVGenModelHistory::observeClosing() {
    if (observing_) return;
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    centre->addObserver(this, [this](eng::Ref* n) { onClosing(n); }, NOTIFY_SYSTEM_APP_CLOSING);
    centre->addObserver(this, [this](eng::Ref* n) { onClosing(n); }, NOTIFY_SYSTEM_PUZZLE_CLOSING);
    observing_ = true;
}

void QVGenModelHistory::load() {
    if (path_.empty() || !eng::FileUtils::isPresent(path_)) return;
    eng::FileReadResult file = eng::FileUtils::readFile(path_, MAX_FILE_BYTES);
    if (!file) {
        QV_LOGW("QVGenModelHistory::init -> data file %s load error. %s", path_.c_str(), file.error.c_str());
        return;
    }
    const size_t size = file.data.size();
    pugi::xml_document doc;
    // Parsed in place (no copy of the text): `file` outlives the document.
    pugi::xml_parse_result parsed = doc.load_buffer_inplace(file.data.data(), size);
    if (!parsed) {
        QV_LOGW("QVGenModelHistory::init -> data file %s load error. %s", path_.c_str(), parsed.description());
        return;
    }
    pugi::xml_node root = doc.document_element();

    // Nodes are read in one walk over the children; only a file with more
    // nodes than the cap is walked again, to choose which ones to keep.
    const size_t cap = size_t(MAX_LOADED_NODES);
    // Room for about as many nodes as a file of this size holds (a cell
    // node takes some 64 bytes of it), so that the list is not moved as it
    // grows.
    nodes_ = eng::Array::createWithCapacity(std::min(size / 64, cap));
    int skipped = 0;
    size_t seen = 0;
    for (pugi::xml_node child = root.first_child();; child = child.next_sibling()) {
        // Parsed with the default options, the root holds only elements and
        // text, and text has no name: a name tells a node element, and an
        // empty one is text or the end of the list. (Each question to the
        // XML library is a call; this asks one per child.)
        const char* name = child.name();
        if (name[0] == 0) {
            if (!child) break;
            continue;
        }
        if (!isNodeName(name)) continue;
        if (++seen > cap) break;
        eng::String* error = nullptr;
        eng::RefPtr<QVGenModelHistoryNode> node = readNode(child, &error);
        if (!node) {
            ++skipped;
            continue;
        }
        nodes_->addObject(node);
    }
    if (seen <= cap) {
        position_ = positionRule(root, static_cast<int>(nodes_->count()));
    } else {
        // Too long to keep whole: keep the newest nodes up to the saved
        // position (what undo walks through first) and the redo part after
        // it, starting where no group is open so that undo never stops in
        // the middle of one.
        nodes_->removeAllObjects();
        skipped = 0;
        std::vector<pugi::xml_node> elements;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (!isNodeElement(child)) continue;
            if (classOf(child.attribute("class").as_string(nullptr)) == NodeClass::Unknown) {
                ++skipped;
                continue;
            }
            elements.push_back(child);
        }
        const int total = static_cast<int>(elements.size());
        const int saved = positionRule(root, total);
        int first = std::max(0, saved - MAX_LOADED_NODES);
        if (first > 0) {
            int depth = 0;
            int aligned = saved;
            for (int i = 0; i <= saved; ++i) {
                if (i >= first && depth == 0) {
                    aligned = i;
                    break;
                }
                if (i == total) break;
                const char* type = elements[i].attribute("dataType").value();
                if (std::strcmp(type, HISTORY_GROUP_START) == 0) {
                    ++depth;
                } else if (std::strcmp(type, HISTORY_GROUP_END) == 0 && depth > 0) {
                    --depth;
                }
            }
            first = aligned;
        }
        const int last = std::min(total, first + MAX_LOADED_NODES);
        for (int i = first; i < last; ++i) {
            eng::String* error = nullptr;
            nodes_->addObject(readNode(elements[i], &error));
        }
        position_ = saved - first;
        QV_LOGW("QVGenModelHistory::init -> data file %s holds %d nodes; kept %d to %d", path_.c_str(), total,
                first, last - 1);
    }
    if (skipped > 0) {
        QV_LOGW("QVGenModelHistory::init -> data file %s: %d nodes of unknown class skipped", path_.c_str(),
                skipped);
    }
}

int QVGenModelHistory::getPosition() const { return position_; }

QVGenModelHistoryNode* QVGenModelHistory::decodeHistoryNode(const pugi::xml_node& element, eng::String** error) {
    return eng::keptUntilDrain(readNode(element, error).get());
}

void QVGenModelHistory::encodeHistoryNode(QVGenModelHistoryNode* node, pugi::xml_node& element) {
    const bool isCell = dynamic_cast<QVGenModelCellHistoryNode*>(node) != nullptr;
    element.append_attribute("class").set_value(isCell ? kCellClass : kBaseClass);
}

void QVGenModelHistory::add(QVGenModelHistoryNode* node) {
    if (!node) return;
    // Inserting at the position and then cutting off what follows it is the
    // same as cutting first and appending.
    trim();
    nodes_->addObject(node);
    ++position_;
    dirty_ = true;
}

void QVGenModelHistory::trim() {
    const size_t keep = static_cast<size_t>(std::max(position_, 0));
    if (nodes_->count() <= keep) return;
    while (nodes_->count() > keep) nodes_->removeLastObject();
    dirty_ = true;
}

QVGenModelHistoryNode* QVGenModelHistory::undo() {
    if (!hasUndo()) return nullptr;
    dirty_ = true;
    --position_;
    // Kept alive past a trim() that follows, until the pool drains.
    return eng::keptUntilDrain(static_cast<QVGenModelHistoryNode*>(nodes_->objectAtIndex(static_cast<size_t>(position_))));
}

QVGenModelHistoryNode* QVGenModelHistory::redo() {
    if (!hasRedo()) return nullptr;
    dirty_ = true;
    auto* node = static_cast<QVGenModelHistoryNode*>(nodes_->objectAtIndex(static_cast<size_t>(position_)));
    ++position_;
    return eng::keptUntilDrain(node);
}

bool QVGenModelHistory::hasUndo() const { return position_ > 0; }

bool QVGenModelHistory::hasRedo() const { return position_ >= 0 && static_cast<size_t>(position_) < nodes_->count(); }

void QVGenModelHistory::reset() {
    position_ = 0;
    trim();
}

QVGenModelHistoryNode* QVGenModelHistory::peek() const { return peekAfter(-1); }

QVGenModelHistoryNode* QVGenModelHistory::peekAfter(int offset) const {
    const long long at = static_cast<long long>(position_) + offset;
    if (at < 0 || at >= static_cast<long long>(nodes_->count())) return nullptr;
    return static_cast<QVGenModelHistoryNode*>(nodes_->objectAtIndex(static_cast<size_t>(at)));
}

int QVGenModelHistory::getLength() const { return static_cast<int>(nodes_->count()); }

void QVGenModelHistory::save() {
    if (path_.empty()) return;
    eng::XmlBuildCheck built;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("history");
    root.append_attribute("position").set_value(position_);
    for (eng::Ref* member : *nodes_) {
        auto* node = static_cast<QVGenModelHistoryNode*>(member);
        pugi::xml_node element = root.append_child("node");
        node->encodeWithCoder(element);
        encodeHistoryNode(node, element);
    }
    eng::FileWriteResult written = eng::FileUtils::saveXmlAtomically(doc, path_, built);
    if (!written) {
        // Stay dirty, so that the next closing tries again.
        QV_LOGW("QVGenModelHistory::save -> data file %s write error. %s", path_.c_str(), written.error.c_str());
        return;
    }
    dirty_ = false;
}

void QVGenModelHistory::onClosing(eng::Ref* /*notification*/) {
    if (dirty_) save();
}

void QVGenModelHistory::clearHistoryForPuzzle(const std::string& puzzleId) {
    if (!QVGenEnvironment::isPlainName(puzzleId)) {
        QV_LOGE("QVGenModelHistory::clearHistoryForPuzzle: puzzle id is not a plain name");
        return;
    }
    const std::string path = eng::FileUtils::getWritablePath() + puzzleId + ".history";
    if (eng::FileUtils::exists(path)) eng::FileUtils::removeFile(path);
}
