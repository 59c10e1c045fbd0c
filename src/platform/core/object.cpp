#include "platform/core/object.h"

#include <cassert>
#include <cstddef>
#include <new>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool reserved = false;
    uint32_t copyScope = 0;  // the Instantiate that copies this object, if any
    ObjectId copy;           // and the identity its copy takes
};

struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays null
    std::vector<uint32_t> free;
    size_t live = 0;

    ObjectId Allocate() {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].reserved = true;
        return {index, slots[index].generation};
    }
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

uint32_t g_lastScope = 0;

void Bind(ObjectId id, Object* object) {
    Slot& slot = Table().slots[id.index];
    assert(slot.reserved && slot.object == nullptr && slot.generation == id.generation);
    slot.object = object;
    ++Table().live;
}

// Free blocks by size class of 16 bytes, up to kPooledMax. Sanitizer builds use the heap itself, so
// that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kPooledMax = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t kPooledMax = 0;
#else
constexpr size_t kPooledMax = 1024;
#endif
#else
constexpr size_t kPooledMax = 1024;
#endif
constexpr size_t kGrain = 16;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kPooledMax / kGrain + 1] = {};
    std::vector<void*> chunks;  // never returned: the pool lives as long as the program
    char* cursor = nullptr;
    size_t left = 0;

    void* Take(size_t size) {
        size_t cls = (size + kGrain - 1) / kGrain;
        if (FreeBlock* b = free[cls]) {
            free[cls] = b->next;
            return b;
        }
        size_t bytes = cls * kGrain;
        if (left < bytes) {
            constexpr size_t kChunk = 256 * 1024;
            cursor = static_cast<char*>(::operator new(kChunk));
            chunks.push_back(cursor);
            left = kChunk;
        }
        void* p = cursor;
        cursor += bytes;
        left -= bytes;
        return p;
    }
    void Give(void* p, size_t size) {
        size_t cls = (size + kGrain - 1) / kGrain;
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free[cls];
        free[cls] = b;
    }
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // outlives every object, static ones included
    return *pool;
}

}  // namespace

void* Object::operator new(size_t size) {
    if (size == 0 || size > kPooledMax) return ::operator new(size);
    return ThePool().Take(size);
}

void Object::operator delete(void* p, size_t size) {
    if (!p) return;
    if (size == 0 || size > kPooledMax) {
        ::operator delete(p);
        return;
    }
    ThePool().Give(p, size);
}

Object::Object() : id_(Table().Allocate()) { Bind(id_, this); }

Object::Object(const Object& other) {
    const Slot& from = Table().slots[other.id_.index];
    id_ = detail::g_copyScope && from.copyScope == detail::g_copyScope ? from.copy : Table().Allocate();
    Bind(id_, this);
}

Object::~Object() {
    SlotTable& table = Table();
    Slot& slot = table.slots[id_.index];
    slot.object = nullptr;
    slot.reserved = false;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    table.free.push_back(id_.index);
    --table.live;
}

namespace detail {

uint32_t g_copyScope = 0;

Object* Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    const SlotTable& table = Table();
    if (id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

RemapScope::RemapScope() : previous(g_copyScope) {
    g_copyScope = ++g_lastScope;
    if (g_copyScope == 0) g_copyScope = ++g_lastScope;  // after wrapping round, 0 still means none
}
RemapScope::~RemapScope() { g_copyScope = previous; }

ObjectId RemapInCopy(ObjectId id) {
    if (id.index == 0) return id;
    const SlotTable& table = Table();
    if (id.index >= table.slots.size()) return id;
    const Slot& slot = table.slots[id.index];
    // Only a live original is redirected; a stale handle stays stale.
    if (slot.copyScope != g_copyScope || slot.generation != id.generation || !slot.object) return id;
    return slot.copy;
}

void ReserveCopyOf(const Object& original) {
    ObjectId copy = Table().Allocate();  // may grow the table: the original's slot is looked up after
    Slot& slot = Table().slots[original.id().index];
    slot.copyScope = g_copyScope;
    slot.copy = copy;
}
size_t LiveObjectCount() { return Table().live; }

}  // namespace detail
}  // namespace engine
