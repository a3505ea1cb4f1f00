// The undo list, its position rules and its file.
#include <climits>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Log.h"
#include "engine/platform/NotificationCenter.h"
#include "generic/model/QVGenNotifications.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "generic/model/QVGenObjectXml.h"
#include "tests/support/TestEnv.h"

namespace {

// Each test runs on its own fixture object, and so with its own TempDir. Objects made by the
// create functions are autoreleased; TearDown drains the pool so that none of them lives on into
// the next test.
class HistoryTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::drain(); }

    // Each call names the same queue.xml, so a second make() in a test reads back whatever an
    // earlier save() left there. Without a file the list starts empty.
    QVGenModelHistory* make() { return QVGenModelHistory::createWithPath(dir.file("queue.xml")); }
    QVGenModelHistory* load(const std::string& xml) {
        testenv::writeFile(dir.file("queue.xml"), xml);
        return make();
    }
    // The values are plain numbers here: -1 for an empty cell, 0 for a blank, 1 and up for
    // colours. The history stores them without a board to check them against.
    static QVGenModelCellHistoryNode* cell(int index, int from, int to, const char* type = "default") {
        return QVGenModelCellHistoryNode::create(std::string(type), index, eng::Integer::create(from),
                                                 eng::Integer::create(to), nullptr);
    }
    // peekAfter counts from the current position, so subtracting the position turns i into an
    // absolute list index. With position 4, index 1 is asked for as peekAfter(-3). The result is
    // null for an index outside the list and also for a plain marker node, which is not a cell
    // node.
    static QVGenModelCellHistoryNode* cellAt(QVGenModelHistory* h, int i) {
        return dynamic_cast<QVGenModelCellHistoryNode*>(h->peekAfter(i - h->getPosition()));
    }
    static std::string typeAt(QVGenModelHistory* h, int i) {
        QVGenModelHistoryNode* node = h->peekAfter(i - h->getPosition());
        return node && node->getDataType() ? node->getDataType()->getString() : "<none>";
    }

    testenv::TempDir dir;
};

// The attribute text goes into the root element unchanged, so a caller can pass a missing,
// negative or unreadable position. With three nodes the valid positions are 0 to 3.
std::string threeNodes(const std::string& rootAttributes) {
    return "<history " + rootAttributes +
           ">"
           "<node dataType=\"default\" cellIndex=\"1\" fromValue=\"-1\" toValue=\"2\" class=\"CellHistoryNode\"/>"
           "<node dataType=\"default\" cellIndex=\"2\" fromValue=\"-1\" toValue=\"3\" class=\"CellHistoryNode\"/>"
           "<node dataType=\"group_end\" class=\"HistoryNode\"/>"
           "</history>";
}

TEST_F(HistoryTest, NodesHoldWhatTheyWereMadeWith) {
    QVGenModelCellHistoryNode* bare = QVGenModelCellHistoryNode::create(std::string("mark"));
    EXPECT_EQ(bare->getDataType()->getString(), "mark");
    // INT_MIN stands for "no cell". It cannot be mistaken for a real index, as 0 could.
    EXPECT_EQ(bare->getCellIndex(), INT_MIN);
    EXPECT_EQ(bare->getFromValue(), nullptr);
    EXPECT_EQ(bare->getToValue(), nullptr);
    EXPECT_EQ(bare->getData(), nullptr);

    eng::Integer* from = eng::Integer::create(-1);
    QVGenModelCellHistoryNode* node = QVGenModelCellHistoryNode::create(7, from, eng::Integer::create(4), nullptr);
    EXPECT_EQ(node->getDataType()->getString(), "default");
    EXPECT_EQ(node->getCellIndex(), 7);
    // This compares pointers: the node hands back the very object it was given, not an equal one.
    EXPECT_EQ(node->getFromValue(), from);
    EXPECT_EQ(node->getToInt(), 4);

    QVGenModelHistoryNode* marker = QVGenModelHistoryNode::create(std::string("group_start"));
    EXPECT_TRUE(marker->isDataType("group_start"));
    EXPECT_FALSE(marker->isDataType("group_end"));
}

// The position is the number of nodes that are done: those before it can be undone, those from it
// on can be redone. The test follows it through 0, 4, 2, 3, 2 and back to 0.
TEST_F(HistoryTest, AddUndoRedoTrimAndDirty) {
    QVGenModelHistory* h = make();  // no file yet
    EXPECT_EQ(h->getPosition(), 0);
    EXPECT_EQ(h->getLength(), 0);
    EXPECT_FALSE(h->isDirty());
    EXPECT_EQ(h->undo(), nullptr);
    EXPECT_EQ(h->redo(), nullptr);
    EXPECT_EQ(h->peek(), nullptr);

    h->reset();  // an empty list stays clean
    EXPECT_FALSE(h->isDirty());

    for (int i = 0; i < 4; ++i) h->add(cell(i, -1, 1));
    EXPECT_TRUE(h->isDirty());
    EXPECT_EQ(h->getPosition(), 4);
    // peek() gives the last done node, which is index 3 while the position is 4.
    EXPECT_EQ(cellAt(h, 3), h->peek());

    // undo() returns the node it steps back over, so the newest comes first: index 3, then index
    // 2.
    QVGenModelHistoryNode* last = h->undo();
    QVGenModelHistoryNode* third = h->undo();
    EXPECT_EQ(dynamic_cast<QVGenModelCellHistoryNode*>(last)->getCellIndex(), 3);
    EXPECT_EQ(dynamic_cast<QVGenModelCellHistoryNode*>(third)->getCellIndex(), 2);
    EXPECT_EQ(h->getPosition(), 2);
    EXPECT_TRUE(h->hasRedo());
    // At position 2, peekAfter(0) is the next node to redo, the one undone last. Offsets 2 and -3
    // ask for indexes 4 and -1, just outside the four nodes, and give null.
    EXPECT_EQ(h->peekAfter(0), third);
    EXPECT_EQ(h->peekAfter(2), nullptr);
    EXPECT_EQ(h->peekAfter(-3), nullptr);

    // Adding after two undos drops both redo nodes.
    h->add(cell(9, -1, 5));
    // Two done nodes were left and one was added, so the length is 3 and nothing remains to redo.
    EXPECT_EQ(h->getLength(), 3);
    EXPECT_EQ(h->getPosition(), 3);
    EXPECT_FALSE(h->hasRedo());
    EXPECT_EQ(cellAt(h, 2)->getCellIndex(), 9);
    // The nodes undo() handed out stay valid until the pool drains.
    EXPECT_EQ(dynamic_cast<QVGenModelCellHistoryNode*>(last)->getCellIndex(), 3);

    h->undo();
    QVGenModelHistoryNode* again = h->redo();
    EXPECT_EQ(dynamic_cast<QVGenModelCellHistoryNode*>(again)->getCellIndex(), 9);

    // The undo leaves position 2 in a list of 3, and trim() cuts the list at the position, so the
    // redo node goes and the length becomes 2.
    h->undo();
    h->trim();
    EXPECT_EQ(h->getLength(), 2);
    h->reset();
    EXPECT_EQ(h->getLength(), 0);
    EXPECT_EQ(h->getPosition(), 0);
}

// A position from 0 to the node count is taken as it is. Anything else, be it too large, negative,
// absent, not a number or too big for an int, means that all the nodes are done, so it becomes 3.
TEST_F(HistoryTest, LoadedPositionFollowsTheRule) {
    struct Case {
        std::string attributes;
        int position;
    } cases[] = {
        {"position=\"7\"", 3}, {"position=\"-1\"", 3}, {"position=\"1\"", 1},  {"position=\"0\"", 0},
        {"position=\"3\"", 3}, {"", 3},                {"position=\"x\"", 3},  {"position=\"99999999999\"", 3},
    };
    for (const Case& c : cases) {
        QVGenModelHistory* h = load(threeNodes(c.attributes));
        EXPECT_EQ(h->getLength(), 3) << c.attributes;
        EXPECT_EQ(h->getPosition(), c.position) << c.attributes;
        // Loading leaves the list clean even where the position had to be replaced, so merely
        // opening such a file does not cause it to be rewritten.
        EXPECT_FALSE(h->isDirty()) << c.attributes;
    }
}

TEST_F(HistoryTest, SaveWritesTheDocumentAndReloadsTheSameList) {
    {
        QVGenModelHistory* h = make();
        h->add(QVGenModelHistoryNode::create(std::string("group_start")));
        h->add(cell(4, -1, 2));
        h->add(cell(5, 3, 0));
        h->add(QVGenModelHistoryNode::create(std::string("group_end")));
        h->add(cell(1, 0, 1, "hint"));
        // Steps back over the "hint" node, so the file has to keep a node that can still be
        // redone, with a position of 4 among 5 nodes.
        h->undo();
        h->save();
        EXPECT_FALSE(h->isDirty());
    }
    const std::string text = testenv::readFile(dir.file("queue.xml"));
    // The whole text is compared, which fixes the order of the attributes, the indentation and the
    // class names. A change to any of them changes the file format, and files already on disk must
    // still load.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\"?>\n"
              "<history position=\"4\">\n"
              "\t<node dataType=\"group_start\" class=\"HistoryNode\" />\n"
              "\t<node dataType=\"default\" cellIndex=\"4\" fromValue=\"-1\" toValue=\"2\" class=\"CellHistoryNode\" />\n"
              "\t<node dataType=\"default\" cellIndex=\"5\" fromValue=\"3\" toValue=\"0\" class=\"CellHistoryNode\" />\n"
              "\t<node dataType=\"group_end\" class=\"HistoryNode\" />\n"
              "\t<node dataType=\"hint\" cellIndex=\"1\" fromValue=\"0\" toValue=\"1\" class=\"CellHistoryNode\" />\n"
              "</history>\n");

    QVGenModelHistory* h = make();
    ASSERT_EQ(h->getLength(), 5);
    EXPECT_EQ(h->getPosition(), 4);
    const char* types[] = {"group_start", "default", "default", "group_end", "hint"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(typeAt(h, i), types[i]);
    // At position 4, offset -4 is index 0, the group_start marker. The failed cast shows that the
    // class attribute decides which kind of node is built on loading.
    EXPECT_EQ(dynamic_cast<QVGenModelCellHistoryNode*>(h->peekAfter(-4)), nullptr);  // a base node
    EXPECT_EQ(cellAt(h, 1)->getCellIndex(), 4);
    EXPECT_EQ(cellAt(h, 1)->getFromInt(), -1);
    EXPECT_EQ(cellAt(h, 1)->getToInt(), 2);
    EXPECT_EQ(cellAt(h, 2)->getCellIndex(), 5);
    EXPECT_EQ(cellAt(h, 2)->getFromInt(), 3);
    EXPECT_EQ(cellAt(h, 4)->getToInt(), 1);
}

TEST_F(HistoryTest, DataFragmentsTravelThroughTheFile) {
    pugi::xml_document source;
    // The name of this element does not survive: the fragment is written under the name "data",
    // while its attributes and children are kept.
    pugi::xml_node element = source.append_child("anything");
    element.append_attribute("a").set_value("1");
    element.append_child("child").append_attribute("b").set_value("2");
    {
        QVGenModelHistory* h = make();
        h->add(QVGenModelCellHistoryNode::create(std::string("default"), 3, eng::Integer::create(-1),
                                                 eng::Integer::create(1), QVGenObjectXml::create(element)));
        h->save();
    }
    const std::string text = testenv::readFile(dir.file("queue.xml"));
    // The tabs are part of the match: the fragment sits one level below its node, and its own
    // child one level deeper.
    EXPECT_NE(text.find("\t\t<data a=\"1\">\n\t\t\t<child b=\"2\" />\n\t\t</data>\n"), std::string::npos) << text;

    QVGenModelHistory* h = make();
    ASSERT_EQ(h->getLength(), 1);
    QVGenObjectXml* data = cellAt(h, 0)->getData();
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->getObjectNode().attribute("a").value(), "1");
    EXPECT_STREQ(data->getObjectNode().child("child").attribute("b").value(), "2");
}

TEST_F(HistoryTest, SavesOnClosingOnlyWhenChanged) {
    auto* centre = eng::NotificationCenter::getInstance();
    testenv::writeFile(dir.file("queue.xml"), threeNodes("position=\"2\""));
    const std::string original = testenv::readFile(dir.file("queue.xml"));
    {
        // The RefPtr keeps the history alive through the notifications. Together with the drain at
        // the end of the block it sets the moment of destruction: the pool gives up its reference
        // first, then the RefPtr drops the last one.
        eng::RefPtr<QVGenModelHistory> h = make();
        centre->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
        EXPECT_EQ(testenv::readFile(dir.file("queue.xml")), original);  // only loaded: not rewritten

        // Moving the position is enough to count as a change: no node is added or removed, yet the
        // next closing writes position 1 in place of 2.
        h->undo();
        centre->postNotification(NOTIFY_SYSTEM_PUZZLE_CLOSING);
        EXPECT_FALSE(h->isDirty());
        EXPECT_NE(testenv::readFile(dir.file("queue.xml")).find("<history position=\"1\">"), std::string::npos);

        // A solved or restarted puzzle saves an empty history.
        h->reset();
        centre->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
        // An emptied history is still written, as a root with no nodes, so the old steps do not
        // come back on the next load.
        EXPECT_EQ(testenv::readFile(dir.file("queue.xml")), "<?xml version=\"1.0\"?>\n<history position=\"0\" />\n");
        eng::AutoreleasePool::drain();
    }
    // Gone histories no longer observe.
    testenv::writeFile(dir.file("queue.xml"), original);
    centre->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(testenv::readFile(dir.file("queue.xml")), original);
}

TEST_F(HistoryTest, AFailedWriteKeepsTheHistoryDirty) {
    // The directory "missing-dir" is never created, so the file cannot be opened for writing.
    QVGenModelHistory* h = QVGenModelHistory::createWithPath(dir.file("missing-dir/queue.xml"));
    h->add(cell(0, -1, 1));
    eng::LogCapture log;
    h->save();
    // The flag may be cleared only after a successful write; otherwise a later closing would take
    // the history as saved and the steps would be lost.
    EXPECT_TRUE(h->isDirty());
    EXPECT_TRUE(log.contains("QVGenModelHistory::save -> data file"));
}

// Memory running out at any allocation of the XML library while the file is
// read: the history is either all of the file or empty (with a warning), and
// the file stays as it was.
TEST_F(HistoryTest, ReadsAllOrNothingWhenTheXmlLibraryRunsOutOfMemory) {
    // Position -1 puts the loaded position at the end, so a complete load has 300 nodes, all of
    // them done.
    std::string xml = "<history position=\"-1\">";
    for (int i = 0; i < 300; ++i)
        xml += "<node dataType=\"default\" cellIndex=\"" + std::to_string(i) +
               "\" fromValue=\"-1\" toValue=\"2\" class=\"CellHistoryNode\"/>";
    xml += "</history>";
    testenv::writeFile(dir.file("queue.xml"), xml);
    bool reachedTheEnd = false;
    // Each round lets the failure start one allocation later, so every allocation of the load gets
    // its turn. The loop ends at the first round in which nothing failed; 1000 only keeps it from
    // running on, and the check after the loop makes sure that the clean round was reached.
    for (size_t failFrom = 0; failFrom < 1000 && !reachedTheEnd; ++failFrom) {
        SCOPED_TRACE(failFrom);
        eng::LogCapture log;
        eng::RefPtr<QVGenModelHistory> h;
        {
            // Failures are limited to this block, so the checks below run with normal allocation.
            // The outcome has to be asked for before the guard goes out of scope.
            testenv::FailingXmlAllocations failing(failFrom);
            h = make();
            reachedTheEnd = !failing.failed();
        }
        // A failed load still gives a usable, empty history rather than null.
        ASSERT_TRUE(h);
        if (reachedTheEnd) {
            EXPECT_EQ(h->getLength(), 300);
        } else {
            EXPECT_EQ(h->getLength(), 0);
            EXPECT_TRUE(log.contains("load error")) << failFrom;
        }
        // Reading never touches the file, so a load that failed for want of memory can succeed
        // another time.
        EXPECT_EQ(testenv::readFile(dir.file("queue.xml")), xml);
    }
    EXPECT_TRUE(reachedTheEnd);
}

// Memory running out while the file is built: the file on disk stays the
// last whole one, and the history stays dirty so the next closing retries.
TEST_F(HistoryTest, AFileBuiltWhileMemoryRanOutNeverReplacesTheLastOne) {
    QVGenModelHistory* h = make();
    // The 2000 nodes are saved once before any failure is set up, which gives the helper a whole
    // file to compare with.
    for (int i = 0; i < 2000; ++i) h->add(cell(i, -1, 2));
    h->save();
    size_t failing = testenv::expectFileWholeOrUntouchedWhenXmlMemoryRunsOut(dir.file("queue.xml"), [&] {
        // This node alone starts from value 2, as all the others start from -1, so its text in the
        // file tells whether this save went through.
        h->add(cell(0, 2, 1));
        h->save();
        // Exactly one of the two must hold: the file has the new node and the history is clean, or
        // the file lacks it and the history is still dirty.
        EXPECT_NE(h->isDirty(), testenv::readFile(dir.file("queue.xml")).find("cellIndex=\"0\" fromValue=\"2\"") !=
                                    std::string::npos);
        // Steps back to position 2000, so that the add of the next round replaces this node
        // instead of making the list longer.
        h->undo();
    });
    // Guards against a run in which no allocation failed, which would prove nothing.
    EXPECT_GT(failing, 0u);
}

TEST_F(HistoryTest, MalformedFilesGiveAnEmptyHistoryAndAreKept) {
    eng::LogCapture log;
    // The text ends inside the node's tag, so the parser rejects the whole document; not even the
    // position is taken from it.
    const std::string broken = "<history position=\"1\"><node dataType=\"default\"";
    QVGenModelHistory* h = load(broken);
    EXPECT_EQ(h->getLength(), 0);
    EXPECT_EQ(h->getPosition(), 0);
    const std::string expected = "QVGenModelHistory::init -> data file " + dir.file("queue.xml") + " load error. ";
    int lines = 0;
    for (const eng::LogEntry& entry : log.entries()) {
        // rfind with start 0 matches only at the beginning of the message, so this skips every
        // entry that does not start with the expected text.
        if (entry.message.rfind(expected, 0) != 0) continue;
        ++lines;
        EXPECT_EQ(entry.priority, eng::LogPriority::Warning);
        EXPECT_GT(entry.message.size(), expected.size());  // the parser's description follows
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(testenv::readFile(dir.file("queue.xml")), broken);

    log.clear();
    h = load("");  // no element at all: no root, so no nodes
    EXPECT_EQ(h->getLength(), 0);
    EXPECT_EQ(h->getPosition(), 0);
}

// Of the nine elements, six become nodes. A bad field spoils only its own node, and an element
// that is skipped does not stop the ones after it. The position 9 is more than 6, so it becomes 6.
TEST_F(HistoryTest, DamagedNodesAreReadAsFarAsTheyGo) {
    eng::LogCapture log;
    QVGenModelHistory* h = load(
        "<history position=\"9\">"
        "<node dataType=\"default\" cellIndex=\"4\" class=\"CellHistoryNode\"/>"          // values missing
        "<node cellIndex=\"4\" fromValue=\"1\" toValue=\"2\" class=\"CellHistoryNode\"/>"  // no data type
        "<node dataType=\"default\" fromValue=\"1\" toValue=\"2\" class=\"CellHistoryNode\"/>"  // no cell
        "<node dataType=\"default\" cellIndex=\"0x10\" fromValue=\"1.5\" toValue=\"abc\" class=\"CellHistoryNode\"/>"
        "<node dataType=\"default\" cellIndex=\"999999\" fromValue=\"-1\" toValue=\"3\" class=\"CellHistoryNode\"/>"
        "<node dataType=\"default\" cellIndex=\"1\" fromValue=\"-1\" toValue=\"3\" class=\"Evil\"/>"  // skipped
        "<node dataType=\"group_start\"/>"                                                       // no class: skipped
        "<other class=\"HistoryNode\" dataType=\"group_end\"/>"                                  // not a node
        "<node class=\"HistoryNode\"/>"
        "</history>");
    ASSERT_EQ(h->getLength(), 6);
    EXPECT_EQ(h->getPosition(), 6);
    EXPECT_EQ(cellAt(h, 0)->getCellIndex(), 4);
    // The result is 0 and not the -7 passed in: a missing value is read as zero.
    EXPECT_EQ(cellAt(h, 0)->getFromInt(-7), 0);
    EXPECT_EQ(cellAt(h, 0)->getToInt(-7), 0);
    EXPECT_EQ(typeAt(h, 1), "");
    // Here the missing data type ends the reading early, so the cell index 4 in the file is not
    // taken over and the values stay null.
    EXPECT_EQ(cellAt(h, 1)->getCellIndex(), INT_MIN);  // reading stopped at the data type
    EXPECT_EQ(cellAt(h, 1)->getFromValue(), nullptr);
    EXPECT_EQ(cellAt(h, 2)->getCellIndex(), INT_MIN);  // replay touches no cell
    // A missing cell index, unlike a missing data type, does not end the reading: the values after
    // it are still taken.
    EXPECT_EQ(cellAt(h, 2)->getToInt(), 2);
    // Numbers must be whole decimal text. "0x10" gives no cell, and "1.5" and "abc" both give 0;
    // "1.5" is not cut down to 1.
    EXPECT_EQ(cellAt(h, 3)->getCellIndex(), INT_MIN);
    EXPECT_EQ(cellAt(h, 3)->getFromInt(-7), 0);
    EXPECT_EQ(cellAt(h, 3)->getToInt(-7), 0);
    EXPECT_EQ(cellAt(h, 4)->getCellIndex(), 999999);  // the board ignores it on replay
    EXPECT_EQ(typeAt(h, 5), "");
    // The two are the class "Evil" and the node without a class. The element named "other" is
    // passed over without being counted.
    EXPECT_TRUE(log.contains("2 nodes of unknown class skipped"));

    // The node readers report what they missed.
    pugi::xml_document doc;
    doc.load_string("<node cellIndex=\"2\" class=\"CellHistoryNode\"/>");
    eng::String* error = nullptr;
    QVGenModelCellHistoryNode node;
    EXPECT_FALSE(node.initWithCoder(doc.first_child(), &error));
    ASSERT_NE(error, nullptr);
    // The source is named by its path in the tree, whatever directory it was built in.
    EXPECT_EQ(error->getString(), "generic/model/QVGenModelHistoryNode.cpp::initWithCoder: dataType empty");
    // The type and the index are present this time, so the reading gets as far as fromValue, and
    // the error names the cell node's own source file instead of the base class's.
    doc.load_string("<node dataType=\"mark\" cellIndex=\"2\" toValue=\"1\"/>");
    // Cleared so that the check below cannot pass on the message of the first call.
    error = nullptr;
    EXPECT_FALSE(node.initWithCoder(doc.first_child(), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->getString().find("generic/model/QVGenModelCellHistoryNode.cpp::initWithCoder: fromValue empty"),
              std::string::npos)
        << error->getString();
}

// Both cells of a group carry the group's number as their index, so a test can tell which groups
// were kept. Three groups, for example, make 12 nodes with the cell indexes 0 0 1 1 2 2.
std::string longHistory(int groups, int position) {
    // Groups of four nodes: start, two cells, end.
    std::string xml = "<history position=\"" + std::to_string(position) + "\">";
    for (int g = 0; g < groups; ++g) {
        xml += "<node dataType=\"group_start\" class=\"HistoryNode\"/>";
        for (int k = 0; k < 2; ++k) {
            xml += "<node dataType=\"default\" cellIndex=\"" + std::to_string(g) +
                   "\" fromValue=\"-1\" toValue=\"1\" class=\"CellHistoryNode\"/>";
        }
        xml += "<node dataType=\"group_end\" class=\"HistoryNode\"/>";
    }
    return xml + "</history>";
}

TEST_F(HistoryTest, OverlongFilesKeepTheNewestWholeGroups) {
    const int cap = QVGenModelHistory::MAX_LOADED_NODES;
    const int groups = cap / 4 + 1001;  // 4004 nodes over the cap
    eng::LogCapture log;
    {
        // Position -1 makes every node a done one, so the surplus has to come off the front, where
        // the oldest steps are.
        QVGenModelHistory* h = load(longHistory(groups, -1));
        // At most the cap, not exactly: the cut may fall only between groups, since a list that
        // began inside a group would hold an end without its start.
        EXPECT_LE(h->getLength(), cap);
        EXPECT_EQ(h->getPosition(), h->getLength());
        EXPECT_EQ(typeAt(h, 0), "group_start");
        EXPECT_EQ(typeAt(h, h->getLength() - 1), "group_end");
        // The last node is the end marker, so the one before it is the second cell of the newest
        // group.
        EXPECT_EQ(cellAt(h, h->getLength() - 2)->getCellIndex(), groups - 1);  // the newest kept
        EXPECT_TRUE(log.contains("holds " + std::to_string(groups * 4) + " nodes"));
        eng::AutoreleasePool::drain();
    }
    {
        // Undone groups beyond the cap are dropped from the end of the redo part.
        const int position = 4 * 10;
        // With only the first 40 nodes done, the surplus can come off the redo end, so the undo
        // part and its position stay as they were.
        QVGenModelHistory* h = load(longHistory(groups, position));
        EXPECT_EQ(h->getLength(), cap);
        EXPECT_EQ(h->getPosition(), position);
        eng::AutoreleasePool::drain();
    }
}

TEST_F(HistoryTest, FilesBeyondTheSizeLimitAreNotRead) {
    std::string big(QVGenModelHistory::MAX_FILE_BYTES + 1, ' ');
    // The tag is nine characters long and replaces nine spaces, so the size stays one byte over
    // the limit.
    big.replace(0, 9, "<history>");
    eng::LogCapture log;
    QVGenModelHistory* h = load(big);
    EXPECT_EQ(h->getLength(), 0);
    EXPECT_TRUE(log.contains("load error"));
}

TEST_F(HistoryTest, ClearHistoryForPuzzleRemovesOnlyItsOwnFile) {
    const std::string writable = eng::FileUtils::getWritablePath();
    // The writable path is shared by the whole process; the old one is put back at the end so that
    // other tests do not work in this test's directory.
    eng::FileUtils::setWritablePath(dir.path());
    testenv::writeFile(dir.file("abc12.history"), "x");
    testenv::writeFile(dir.file("other.history"), "x");
    QVGenModelHistory::clearHistoryForPuzzle("abc12");
    QVGenModelHistory::clearHistoryForPuzzle("../other");
    // A puzzle without a history file is an ordinary case, and the call simply has nothing to
    // remove.
    QVGenModelHistory::clearHistoryForPuzzle("nothing");
    EXPECT_FALSE(eng::FileUtils::exists(dir.file("abc12.history")));
    EXPECT_TRUE(eng::FileUtils::exists(dir.file("other.history")));
    eng::FileUtils::setWritablePath(writable);
}

// Stands in for the open puzzle: only its id matters to the history.
class IdOnlyPuzzle : public QVGenPuzzle {
public:
    static void install(const std::string& family, const std::string& variant, const std::string& serial) {
        // adoptRef takes over the reference that new created. The id fields are inherited, which
        // is why a derived class is needed to fill them in.
        eng::RefPtr<IdOnlyPuzzle> puzzle = eng::adoptRef(new IdOnlyPuzzle());
        puzzle->family_ = eng::String::create(family);
        puzzle->variant_ = eng::String::create(variant);
        puzzle->serialNumber_ = eng::String::create(serial);
        setMainPuzzle(puzzle);
    }
    // The main puzzle is global, so a test that installs one has to clear it again.
    static void uninstall() { setMainPuzzle(nullptr); }
};

TEST_F(HistoryTest, TheMainPuzzlesHistoryLivesInItsDataDirectory) {
    eng::InProcessHost host;
    eng::setHostBridge(&host);
    // Facts about the app are cached, so a family name read before this host was set could
    // otherwise still be in use. The same call at the end drops the "mosaro" given here.
    QVAppUtils::resetCachedFacts();
    host.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                        [](const eng::HostArgs&) { return eng::HostValue::ofString("mosaro"); });
    const std::string writable = eng::FileUtils::getWritablePath();
    eng::FileUtils::setWritablePath(dir.path());

    // No main puzzle: an empty history that has nowhere to go.
    EXPECT_EQ(QVGenModelHistory::mainPuzzleHistoryPath(), "");
    // The path is empty, so this save has no file to write to; it must get through without one.
    QVGenModelHistory* none = QVGenModelHistory::create();
    none->add(cell(0, -1, 1));
    none->save();

    IdOnlyPuzzle::install("fam", "var", "0042");
    // The id is the family, variant and serial joined together, famvar0042, and it names the last
    // directory. The "mosaro" further up comes from the host method registered above.
    const std::string puzzleDir = dir.path() + "/mosaro/puzzles/famvar00/famvar0042";
    EXPECT_EQ(QVGenModelHistory::mainPuzzleHistoryPath(), puzzleDir + "/queue.xml");
    ASSERT_TRUE(eng::FileUtils::createDirectories(puzzleDir));
    testenv::writeFile(puzzleDir + "/queue.xml", threeNodes("position=\"2\""));
    {
        eng::RefPtr<QVGenModelHistory> h = QVGenModelHistory::create();
        EXPECT_EQ(h->getLength(), 3);
        EXPECT_EQ(h->getPosition(), 2);
        // The reset marks the loaded list as changed, so the closing notification writes it out,
        // here to the puzzle's own directory.
        h->reset();
        eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
        EXPECT_EQ(testenv::readFile(puzzleDir + "/queue.xml"), "<?xml version=\"1.0\"?>\n<history position=\"0\" />\n");
        eng::AutoreleasePool::drain();
    }

    // An id that cannot name a directory gives no file.
    IdOnlyPuzzle::install("../x", "", "");
    EXPECT_EQ(QVGenModelHistory::mainPuzzleHistoryPath(), "");

    // Everything global is put back: the main puzzle, the writable path, the host and the cached
    // facts. The host is a local object, so the bridge must not point to it after this test
    // returns.
    IdOnlyPuzzle::uninstall();
    eng::FileUtils::setWritablePath(writable);
    eng::setHostBridge(nullptr);
    QVAppUtils::resetCachedFacts();
}

}  // namespace
