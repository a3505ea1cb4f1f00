// History nodes come from a pool of fixed-size slots in large blocks: many
// nodes made and freed in mixed order keep their contents, slots are reused,
// and blocks go back once their nodes are gone. Under AddressSanitizer the
// same pool runs with its free slots poisoned.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistoryNodePool.h"

namespace {

// A node kind larger than a slot: it comes from the general allocator.
class WideNode : public QVGenModelCellHistoryNode {
public:
    char extra[64] = {};
};

QVGenModelCellHistoryNode* makeNode(int i) {
    auto* node = new QVGenModelCellHistoryNode();
    node->init(nullptr, i, nullptr, nullptr, nullptr);
    return node;
}

TEST(HistoryNodePool, NodesMadeAndFreedInMixedOrderKeepTheirContents) {
    const size_t blocksBefore = qvhistory::nodeBlockCount();
    std::vector<QVGenModelCellHistoryNode*> nodes;
    for (int i = 0; i < 5000; ++i) nodes.push_back(makeNode(i));
    const size_t blocksFull = qvhistory::nodeBlockCount();
    EXPECT_GE(blocksFull, blocksBefore + 3);

    // Free every other node, then make as many again in the freed slots.
    for (size_t i = 0; i < nodes.size(); i += 2) {
        nodes[i]->release();
        nodes[i] = nullptr;
    }
    for (size_t i = 0; i < nodes.size(); i += 2) nodes[i] = makeNode(100000 + static_cast<int>(i));
    EXPECT_EQ(qvhistory::nodeBlockCount(), blocksFull);  // the freed slots were enough
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int expected = i % 2 == 0 ? 100000 + static_cast<int>(i) : static_cast<int>(i);
        ASSERT_EQ(nodes[i]->getCellIndex(), expected) << i;
    }

    auto* wide = new WideNode();
    wide->init(nullptr, 7, nullptr, nullptr, nullptr);
    EXPECT_EQ(wide->getCellIndex(), 7);
    wide->release();

    // Released from the middle outwards; at most one empty block stays.
    for (size_t i = nodes.size() / 2; i < nodes.size(); ++i) nodes[i]->release();
    for (size_t i = 0; i < nodes.size() / 2; ++i) nodes[i]->release();
    EXPECT_LE(qvhistory::nodeBlockCount(), blocksBefore + 1);
    eng::AutoreleasePool::drain();
}

#ifdef QV_NODE_POOL_POISON
// A node given back to the pool cannot be read through a stale pointer, nor
// can a slot that was never handed out.
TEST(HistoryNodePoolDeathTest, FreeSlotsArePoisoned) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            QVGenModelCellHistoryNode* node = makeNode(1);
            auto* stale = reinterpret_cast<volatile char*>(node);
            node->release();
            volatile char byte = stale[sizeof(void*)];
            (void)byte;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            QVGenModelCellHistoryNode* node = makeNode(2);
            // The slot after the newest one has never been handed out.
            volatile char beyond = reinterpret_cast<volatile char*>(node)[qvhistory::kSlotBytes];
            (void)beyond;
        },
        "use-after-poison");
}
#endif

}  // namespace
