/*
 * Keeps a run's index blocks in the fixed buffers of db_state().cache, each found by its index
 * handle and the block's own position. A miss takes the buffer after last_used, round-robin,
 * writing it back first when dirty. block_cache_start_use clears everything only on its first call
 * after db_runtime_start.
 */
#include "runtime/db/block_cache.h"

#include "runtime/db/index_io.h"

namespace formwick {

BlockCache::BlockCache() {
    for (BlockCacheBuffer& b : buffers) block_set_own(b.block, -1);
}

namespace {

// Matches by buffer address, so a block outside the cache, such as the root block, yields null and
// is never marked dirty.
BlockCacheBuffer* holding(const std::uint8_t* block) {
    for (BlockCacheBuffer& b : db_state().cache.buffers)
        if (b.block == block) return &b;
    return nullptr;
}

void write_back(BlockCacheBuffer& b, IndexDescriptor& index) {
    index_write_block(index, b.block);
    b.dirty = false;
}

} // namespace

void db_runtime_start() { db_state().cache.cleared_since_start = false; }

void block_cache_start_use() {
    BlockCache& cache = db_state().cache;
    if (cache.cleared_since_start) return;
    block_cache_clear();
    cache.cleared_since_start = true;
}

void block_cache_clear() {
    BlockCache& cache = db_state().cache;
    for (BlockCacheBuffer& b : cache.buffers) {
        b.dirty = false;
        b.handle = -1;
        block_set_own(b.block, -1);
    }
    cache.last_used = 0;
}

std::uint8_t* block_cache_get(IndexDescriptor& index, std::int32_t position) {
    BlockCache& cache = db_state().cache;
    for (BlockCacheBuffer& b : cache.buffers)
        if (b.handle == index.handle && block_own(b.block) == position) return b.block;

    // Take the buffer after the last used one, round-robin. A dirty buffer
    // belongs to an open index (dropped buffers are clean), so it is written
    // back through its own handle.
    int n = (cache.last_used + 1) % BLOCK_CACHE_BUFFERS;
    // n wraps around: with last_used 7 and eight buffers, buffer 0 is taken.
    BlockCacheBuffer& b = cache.buffers[n];
    if (b.dirty) {
        IndexDescriptor owner;
        owner.handle = b.handle;
        write_back(b, owner);
    }
    b.handle = index.handle;
    b.dirty = false;
    // Marked empty before the read, so a read that escapes leaves a buffer that matches no lookup
    // rather than a half-read block.
    block_set_own(b.block, -1);
    cache.last_used = n;
    index_read_block(index, position, b.block);
    return b.block;
}

void block_cache_mark_dirty(const std::uint8_t* block) {
    if (BlockCacheBuffer* b = holding(block)) b->dirty = true;
}

void block_cache_update(const IndexDescriptor& index, const std::uint8_t* block) {
    for (BlockCacheBuffer& b : db_state().cache.buffers)
        if (b.handle == index.handle && block_own(b.block) == block_own(block) && b.block != block) {
            std::memcpy(b.block, block, INDEX_BLOCK_SIZE);
            b.dirty = false;
        }
}

void block_cache_flush(IndexDescriptor& index) {
    for (BlockCacheBuffer& b : db_state().cache.buffers)
        if (b.handle == index.handle && b.dirty) write_back(b, index);
}

void block_cache_drop(const IndexDescriptor& index) {
    for (BlockCacheBuffer& b : db_state().cache.buffers)
        if (b.handle == index.handle) {
            // Dirty contents are discarded unwritten, unlike block_cache_flush.
            b.dirty = false;
            b.handle = -1;
            block_set_own(b.block, -1);
        }
}

} // namespace formwick
