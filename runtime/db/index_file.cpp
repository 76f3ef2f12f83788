// Index files as a whole: create, open, flush and close, block transfers
// and allocation. The tree operations are in index_tree.cpp.
#include "runtime/db/block_cache.h"
#include "runtime/run/db_state.h"
#include "runtime/db/index_io.h"
#include "runtime/run/terminal_calls.h"

namespace formwick {

namespace {

// Lays out the 1036-byte header: the root block at 0, then the free list head, the level count and
// the key count at 1024, 1028 and 1032.
void header_pack(const IndexDescriptor& index, std::uint8_t* out) {
    std::memcpy(out, index.root, INDEX_BLOCK_SIZE);
    put32(out + 1024, index.free_list);
    put32(out + 1028, index.levels);
    put32(out + 1032, index.key_count);
}

// A failed seek or write leaves through index_escape(-11) before header_changed is cleared, so the
// flag stays set.
void header_write(IndexDescriptor& index) {
    std::uint8_t header[INDEX_HEADER_SIZE];
    header_pack(index, header);
    if (file_seek(index.handle, 0, FILE_SEEK_SET) != 0 ||
        file_write(index.handle, header, INDEX_HEADER_SIZE) != INDEX_HEADER_SIZE)
        index_escape(-11);
    index.header_changed = false;
}

// Puts every level back at the root block with no current entry (offset -1).
void reset_cursor(IndexDescriptor& index) {
    index.level = 0;
    for (IndexCursorLevel& c : index.cursor) c = IndexCursorLevel{};
}

} // namespace

IndexIoCounters& index_io_counters() { return db_state().counters; }

// Returns the depth before entering, so 0 marks the outermost database operation.
int db_guarded_depth_enter() { return db_state().guardedDepth++; }
void db_guarded_depth_leave() { --db_state().guardedDepth; }

void index_entry_set_key(IndexEntry& entry, const char* key) {
    // A key longer than 51 characters is cut there. A null key gives an empty key.
    std::size_t n = key ? strnlen(key, INDEX_KEY_MAX) : 0;
    if (n > 0) std::memcpy(entry.key, key, n);
    entry.key[n] = '\0';
}

// Zeroes the whole block first, so bytes after each key's NUL are defined. The block then starts
// empty with no first child, as a leaf.
void block_init(std::uint8_t* b, std::int32_t own) {
    std::memset(b, 0, INDEX_BLOCK_SIZE);
    block_set_own(b, own);
    block_set_used(b, 0);
    block_set_child(b, -1);
}

// The key starts 8 bytes into the entry, so room is what is left for the key and its NUL. The NUL
// must lie within that room and within 52 bytes. With 12 bytes used and off 0, room is 4; a
// 3-character key has its NUL at 3 and takes (3+12)&~3 = 12 bytes, which fits.
static int sound_entry_size(const std::uint8_t* b, int off) {
    int used = block_used(b);
    int room = used - off - 8;
    if (room < 1) return -1;
    const void* nul = std::memchr(entry_key(b, off), 0, static_cast<std::size_t>(room < INDEX_KEY_MAX + 1 ? room : INDEX_KEY_MAX + 1));
    if (!nul) return -1;
    int size = index_entry_size(static_cast<int>(static_cast<const char*>(nul) - entry_key(b, off)));
    return off + size <= used ? size : -1;
}

// Used while visiting entries. A malformed entry ends the whole operation with -10 instead of
// returning to the caller.
int entry_size_at(const std::uint8_t* b, int off) {
    int size = sound_entry_size(b, off);
    if (size < 0) index_escape(-10);
    return size;
}

// A used count outside 0..1012 fails at once. Otherwise every entry from offset 0 must be whole
// and the last must end within the used bytes.
bool block_sound(const std::uint8_t* b) {
    int used = block_used(b);
    if (used < 0 || used > INDEX_AREA_SIZE) return false;
    for (int off = 0; off < used;) {
        int size = sound_entry_size(b, off);
        if (size < 0) return false;
        off += size;
    }
    return true;
}

void entry_load(const std::uint8_t* b, int off, IndexEntry& e) {
    e.child = entry_child(b, off);
    e.position = entry_position(b, off);
    index_entry_set_key(e, entry_key(b, off));
}

// Clears the rounded size first, which also writes the key's NUL, and returns that size so the
// caller can advance to the next entry.
int entry_store(std::uint8_t* dst, const IndexEntry& e) {
    int n = static_cast<int>(strnlen(e.key, INDEX_KEY_MAX));
    int size = index_entry_size(n);
    std::memset(dst, 0, static_cast<std::size_t>(size));
    put32(dst, e.child);
    put32(dst + 4, e.position);
    std::memcpy(dst + 8, e.key, static_cast<std::size_t>(n));
    return size;
}

void index_read_block(IndexDescriptor& index, std::int32_t position, std::uint8_t* block) {
    // Positions below 1036 lie in the header, which holds the root and is never read as a block.
    if (position < INDEX_HEADER_SIZE) index_escape(-10);
    ++index_io_counters().block_reads;
    if (file_seek(index.handle, position, FILE_SEEK_SET) != position ||
        file_read(index.handle, block, INDEX_BLOCK_SIZE) != INDEX_BLOCK_SIZE) {
        // Marking the buffer's own position -1 keeps a partly read block from passing as the block
        // at this position.
        block_set_own(block, -1);
        index_escape(-10);
    }
    // Entries are checked one by one as they are visited (entry_size_at).
    if (block_own(block) != position || block_used(block) < 0 || block_used(block) > INDEX_AREA_SIZE) {
        block_set_own(block, -1);
        index_escape(-10);
    }
}

void index_write_block(IndexDescriptor& index, const std::uint8_t* block) {
    std::int32_t position = block_own(block);
    ++index_io_counters().block_writes;
    // The block's own position says where it goes. A position inside the header is refused as a
    // write failure.
    if (position < INDEX_HEADER_SIZE || file_seek(index.handle, position, FILE_SEEK_SET) != position ||
        file_write(index.handle, block, INDEX_BLOCK_SIZE) != INDEX_BLOCK_SIZE)
        index_escape(-11);
}

std::int32_t index_allocate_block(IndexDescriptor& index) {
    // Takes the head of the free list, whose first four bytes name the next free block. The header
    // is marked changed so the new head is saved.
    if (index.free_list != -1) {
        std::int32_t position = index.free_list;
        std::uint8_t next[4];
        if (position < INDEX_HEADER_SIZE || file_seek(index.handle, position, FILE_SEEK_SET) != position ||
            file_read(index.handle, next, 4) != 4)
            index_escape(-10);
        std::int32_t head = get32(next);
        if (head != -1 && head < INDEX_HEADER_SIZE) index_escape(-10);
        index.free_list = head;
        index.header_changed = true;
        return position;
    }
    // Without a free block, the new block goes at the file's end.
    long long end = file_seek(index.handle, 0, FILE_SEEK_END);
    // A failed seek escapes with -10. A file shorter than its header escapes with -11.
    if (end < INDEX_HEADER_SIZE) index_escape(end < 0 ? -10 : -11);
    // Every allocated block is written at once, so the end is always free.
    return static_cast<std::int32_t>(end);
}

// The root lives in the descriptor itself. Every other level comes through the run's block cache,
// using that level's cursor position.
std::uint8_t* index_level_block(IndexDescriptor& index, int level) {
    if (level == 0) return index.root;
    return block_cache_get(index, index.cursor[level].block);
}

// A change to the root is saved with the header; other blocks are saved by the cache's flush.
void index_mark_level_dirty(IndexDescriptor& index, int level, std::uint8_t* block) {
    if (level == 0)
        index.header_changed = true;
    else
        block_cache_mark_dirty(block);
}

int index_create(IndexDescriptor& index, const char* name, bool duplicates) {
    block_cache_start_use();
    index = IndexDescriptor{};
    index.handle = file_open(name, FILE_READ | FILE_WRITE | FILE_CREATE | FILE_TRUNCATE);
    if (index.handle < 0) return 0;
    index.duplicates = duplicates;
    index.levels = 1;
    index.free_list = -1;
    index.key_count = 0;
    reset_cursor(index);
    // A new index is an empty root leaf at position 0, one level and no keys.
    block_init(index.root, 0);
    // db_catching turns an escape from header_write into -11. The file is then closed without
    // writing anything back.
    int r = db_catching([&] {
        header_write(index);
        return 1;
    });
    if (r != 1) index_abandon(index);
    return r;
}

int index_open(IndexDescriptor& index, const char* name, bool duplicates) {
    block_cache_start_use();
    index = IndexDescriptor{};
    index.handle = file_open(name, FILE_READ | FILE_WRITE);
    if (index.handle < 0) return 0;
    index.duplicates = duplicates;
    reset_cursor(index);
    std::uint8_t header[INDEX_HEADER_SIZE];
    bool read = file_seek(index.handle, 0, FILE_SEEK_SET) == 0 &&
                file_read(index.handle, header, INDEX_HEADER_SIZE) == INDEX_HEADER_SIZE;
    if (read) {
        std::memcpy(index.root, header, INDEX_BLOCK_SIZE);
        index.free_list = get32(header + 1024);
        index.levels = get32(header + 1028);
        index.key_count = get32(header + 1032);
    }
    // The header must hold a root at position 0 made of whole entries, 1..32 levels and a
    // non-negative count. The free head must be -1 or past the header. The root must lack a first
    // child exactly when it is the only level.
    bool sound = read && block_own(index.root) == 0 && block_sound(index.root) && index.levels >= 1 &&
                 index.levels <= INDEX_MAX_LEVELS && index.key_count >= 0 &&
                 (index.free_list == -1 || index.free_list >= INDEX_HEADER_SIZE) &&
                 ((index.levels == 1) == (block_child(index.root) == -1));
    if (!sound) {
        file_close(index.handle);
        index.handle = -1;
        // A header that cannot be read or is not sound closes the file and gives -10. No escape is
        // involved here.
        return -10;
    }
    return 1;
}

int index_flush(IndexDescriptor& index) {
    if (index.handle < 0) return -11;
    return db_catching([&] {
        // The header is written before the cached blocks. Either write failing ends the lambda
        // with -11 through db_catching.
        if (index.header_changed) header_write(index);
        block_cache_flush(index);
        return 0;
    });
}

int index_close(IndexDescriptor& index) {
    if (index.handle < 0) return 0;
    int r = index_flush(index);
    // Cached blocks are dropped even after a failed flush. A failed close only replaces a success.
    block_cache_drop(index);
    if (file_close(index.handle) != 0 && r == 0) r = -11;
    index.handle = -1;
    return r;
}

// Nothing is flushed: the changed header and this index's dirty cached blocks are thrown away.
void index_abandon(IndexDescriptor& index) {
    if (index.handle < 0) return;
    block_cache_drop(index);
    file_close(index.handle);
    index.handle = -1;
}

} // namespace formwick
