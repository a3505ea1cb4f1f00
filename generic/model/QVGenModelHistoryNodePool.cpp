#include "generic/model/QVGenModelHistoryNodePool.h"

#include <cstdlib>

namespace qvhistory {

namespace pool {

Block* open = nullptr;

namespace {

void* spare = nullptr;  // one empty block kept for the next burst
size_t blocks = 0;      // blocks taken from the system

void list(Block* block) {
    block->prev = nullptr;
    block->next = open;
    if (open) open->prev = block;
    open = block;
    block->listed = true;
}

void unlist(Block* block) {
    if (block->prev) block->prev->next = block->next;
    if (block->next) block->next->prev = block->prev;
    if (open == block) open = block->next;
    block->prev = block->next = nullptr;
    block->listed = false;
}

}  // namespace

Block* openBlock() {
    void* memory = spare;
    spare = nullptr;
    if (!memory) {
        memory = std::aligned_alloc(kBlockBytes, kBlockBytes);
        if (!memory) return nullptr;
        ++blocks;
    }
    auto* block = static_cast<Block*>(memory);
    *block = Block{nullptr, nullptr, nullptr, 0, 0, false};
    // No slot is handed out yet.
    QV_POISON_SLOT(static_cast<char*>(memory) + kFirstSlot, kSlotsPerBlock * kSlotBytes);
    list(block);
    return block;
}

void blockFilled(Block* block) { unlist(block); }

void blockChanged(Block* block) {
    if (!block->listed) list(block);  // was full, has a free slot again
    if (block->live > 0) return;
    // Empty: kept as the spare when there is none, else given back.
    unlist(block);
    if (!spare) {
        spare = block;
        return;
    }
    QV_UNPOISON_SLOT(reinterpret_cast<char*>(block) + kFirstSlot, kSlotsPerBlock * kSlotBytes);
    std::free(block);
    --blocks;
}

}  // namespace pool

size_t nodeBlockCount() { return pool::blocks; }

}  // namespace qvhistory
