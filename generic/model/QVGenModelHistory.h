// The undo and redo list of the board model: nodes, oldest first, and a
// position that separates what can be undone (before it) from what can be
// redone (from it on). It is stored as "queue.xml" in the main puzzle's data
// directory, read when the history is made and written when the application
// is closing and the history changed since it was read or last written.
//
// Loading a file from storage is bounded: a file larger than
// MAX_FILE_BYTES is not read (logged, empty history), and of a file with
// more than MAX_LOADED_NODES nodes only the newest MAX_LOADED_NODES up to
// the saved position are kept (plus the redo part, within the same cap),
// starting at a group boundary (logged). The list itself has no length
// limit while playing.
#pragma once

#include <cstddef>
#include <string>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistoryNode.h"

class QVGenModelHistory : public eng::Ref {
public:
    static constexpr size_t MAX_FILE_BYTES = size_t(32) << 20;
    static constexpr int MAX_LOADED_NODES = 250000;

    // A history loaded from the main puzzle's "queue.xml" (autoreleased).
    // Without a main puzzle or a usable data directory it starts empty and
    // cannot be saved.
    static QVGenModelHistory* create();
    // The same from (and later to) the given file; an empty path means no file.
    static QVGenModelHistory* createWithPath(const std::string& path);

    QVGenModelHistory() = default;
    ~QVGenModelHistory() override;

    bool init();
    bool init(const std::string& path);

    virtual int getPosition() const;
    // A node made from a "node" element by its "class" attribute
    // ("CellHistoryNode" or "HistoryNode"), autoreleased; null for any other
    // class. The node's reading result is not checked.
    virtual QVGenModelHistoryNode* decodeHistoryNode(const pugi::xml_node& element, eng::String** error);
    // Appends the "class" attribute of `node` to `element`.
    virtual void encodeHistoryNode(QVGenModelHistoryNode* node, pugi::xml_node& element);

    // Inserts at the position, moves past it, then drops the redo part.
    void add(QVGenModelHistoryNode* node);
    // Drops every node from the position on.
    void trim();
    // Moves back one and returns the node there; null when nothing to undo.
    QVGenModelHistoryNode* undo();
    // Returns the node at the position and moves past it; null when nothing
    // to redo.
    QVGenModelHistoryNode* redo();
    bool hasUndo() const;
    bool hasRedo() const;
    // Empties the list.
    void reset();
    // The node undo() would return, or null.
    QVGenModelHistoryNode* peek() const;
    // The node at position + offset, or null outside the list.
    QVGenModelHistoryNode* peekAfter(int offset) const;
    int getLength() const;
    bool isDirty() const { return dirty_; }
    // The file this history reads and writes ("" when none).
    const std::string& getPath() const { return path_; }

    // Writes the history file (atomically); dirty becomes false.
    void save();
    // Observer of the closing notifications: save() when dirty.
    void onClosing(eng::Ref* notification);

    // Deletes "<writable path><puzzleId>.history" when it exists.
    static void clearHistoryForPuzzle(const std::string& puzzleId);

    // "%s/queue.xml" in the data directory of the main puzzle's id; "" when
    // there is no main puzzle or no usable data directory.
    static std::string mainPuzzleHistoryPath();

private:
    void load();
    void observeClosing();

    int position_ = -1;
    eng::RefPtr<eng::Array> nodes_;
    bool dirty_ = false;
    std::string path_;
    bool observing_ = false;
};
