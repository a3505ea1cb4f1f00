// Memory for history nodes. A history holds one node per recorded change and
// a loaded file can hold hundreds of thousands of them, all made in one burst
// and freed together; the general allocator spends more on that than on
// everything else a node costs. Nodes of up to kSlotBytes bytes come from
// 64 KiB blocks of equal slots instead: taking and giving back a slot is a
// few instructions, and a block goes back to the system as soon as none of
// its slots is in use (one empty block is kept for the next burst).
//
// One thread, like the rest of the model. Under AddressSanitizer the pool is
// the same, and every slot that is not handed out (never used, or given back)
// is poisoned, so a read or write through a freed node is reported as it
// would be for memory of the general allocator.
//
// Justified by bench/bench_history.cpp (BM_HistoryLoad, BM_HistorySave): the
// load of a long history is dominated by making its nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QV_NODE_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_NODE_POOL_POISON 1
#endif
#endif

#ifdef QV_NODE_POOL_POISON
#include <sanitizer/asan_interface.h>
#define QV_POISON_SLOT(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define QV_UNPOISON_SLOT(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define QV_POISON_SLOT(address, size) ((void)(address), (void)(size))
#define QV_UNPOISON_SLOT(address, size) ((void)(address), (void)(size))
#endif

namespace qvhistory {

constexpr size_t kSlotBytes = 56;

// Blocks currently taken from the system (for tests).
size_t nodeBlockCount();

namespace pool {

constexpr size_t kBlockBytes = size_t(64) << 10;

struct FreeSlot {
    FreeSlot* next;
};

// The head of a block, in its first slot(s); the block is aligned to its
// size, so a slot finds its block by masking its address.
struct Block {
    Block* prev;     // in the list of blocks with a free slot
    Block* next;
    FreeSlot* free;  // slots given back
    size_t fresh;    // slots never handed out start here
    size_t live;     // slots in use
    bool listed;
};

constexpr size_t kFirstSlot = (sizeof(Block) + kSlotBytes - 1) / kSlotBytes * kSlotBytes;
constexpr size_t kSlotsPerBlock = (kBlockBytes - kFirstSlot) / kSlotBytes;

// Blocks with a free slot, the newest first.
extern Block* open;

// Slow paths: a new (or the spare) block; a block that filled up; a block
// that was full or became empty.
Block* openBlock();
void blockFilled(Block* block);
void blockChanged(Block* block);

inline void* take() {
    Block* block = open ? open : openBlock();
    if (!block) return nullptr;
    void* slot;
    if (block->free) {
        slot = block->free;
        QV_UNPOISON_SLOT(slot, kSlotBytes);
        block->free = block->free->next;
    } else {
        slot = reinterpret_cast<char*>(block) + kFirstSlot + block->fresh * kSlotBytes;
        QV_UNPOISON_SLOT(slot, kSlotBytes);
        ++block->fresh;
    }
    ++block->live;
    if (!block->free && block->fresh == kSlotsPerBlock) blockFilled(block);
    return slot;
}

inline void give(void* memory) {
    auto* block = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(memory) & ~(uintptr_t(kBlockBytes) - 1));
    auto* slot = static_cast<FreeSlot*>(memory);
    slot->next = block->free;
    QV_POISON_SLOT(slot, kSlotBytes);
    block->free = slot;
    --block->live;
    if (!block->listed || block->live == 0) blockChanged(block);
}

}  // namespace pool

// Memory for one node of `size` bytes; a size above kSlotBytes comes from
// the general allocator.
inline void* allocateNode(size_t size) {
    if (size > kSlotBytes) return ::operator new(size);
    if (void* slot = pool::take()) return slot;
    throw std::bad_alloc();
}

// Gives back what allocateNode(size) returned, with the same size.
inline void freeNode(void* memory, size_t size) {
    if (!memory) return;
    if (size > kSlotBytes) {
        ::operator delete(memory);
        return;
    }
    pool::give(memory);
}

}  // namespace qvhistory
