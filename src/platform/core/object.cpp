#include "platform/core/object.h"

#include <cassert>
#include <cstddef>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool reserved = false;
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

const std::unordered_map<uint32_t, ObjectId>* g_remap = nullptr;

void Bind(ObjectId id, Object* object) {
    Slot& slot = Table().slots[id.index];
    assert(slot.reserved && slot.object == nullptr && slot.generation == id.generation);
    slot.object = object;
    ++Table().live;
}

}  // namespace

Object::Object() : id_(Table().Allocate()) { Bind(id_, this); }

Object::Object(const Object& other) {
    ObjectId copy{};
    if (g_remap) {
        auto it = g_remap->find(other.id_.index);
        if (it != g_remap->end()) copy = it->second;
    }
    id_ = copy.index ? copy : Table().Allocate();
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

Object* Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    const SlotTable& table = Table();
    if (id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

RemapScope::RemapScope(const std::unordered_map<uint32_t, ObjectId>* map) : previous(g_remap) { g_remap = map; }
RemapScope::~RemapScope() { g_remap = previous; }

ObjectId Remap(ObjectId id) {
    if (!g_remap || id.index == 0) return id;
    auto it = g_remap->find(id.index);
    if (it == g_remap->end()) return id;
    // Only a live original is redirected; a stale handle stays stale.
    return Resolve(id) ? it->second : id;
}

ObjectId ReserveSlot() { return Table().Allocate(); }
size_t LiveObjectCount() { return Table().live; }

}  // namespace detail
}  // namespace engine
