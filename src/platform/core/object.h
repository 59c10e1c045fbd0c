// Identity of engine objects (game objects and components) and the generation-checked handle Ref<T>.
// Every object owns one slot of a global table; destroying the object frees the slot and bumps its
// generation, so a Ref kept across frames reads as absent instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is null
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    virtual ~Object();
    ObjectId id() const { return id_; }

protected:
    Object();
    // A copy is a new object with an identity of its own (reserved for it when it is part of an
    // Instantiate, so that references into the copied subtree can be redirected).
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }

private:
    ObjectId id_;
};

namespace detail {
// The slot table behind every Ref.
Object* Resolve(ObjectId id);

// While an Instantiate copies a subtree, references to objects inside the original are redirected to
// their copies. The map goes from the original's slot index to the copy's id.
struct RemapScope {
    explicit RemapScope(const std::unordered_map<uint32_t, ObjectId>* map);
    ~RemapScope();
    RemapScope(const RemapScope&) = delete;
    RemapScope& operator=(const RemapScope&) = delete;
    const std::unordered_map<uint32_t, ObjectId>* previous;
};
ObjectId Remap(ObjectId id);  // identity outside an Instantiate
ObjectId ReserveSlot();        // a slot for an object about to be copied
size_t LiveObjectCount();
}  // namespace detail

// A handle to an object that may be destroyed while the handle is kept.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(const Ref& other) : id_(detail::Remap(other.id_)) {}
    Ref& operator=(const Ref& other) {
        id_ = detail::Remap(other.id_);
        return *this;
    }
    Ref& operator=(T* object) {
        id_ = object ? object->id() : ObjectId{};
        return *this;
    }

    T* get() const { return static_cast<T*>(detail::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

}  // namespace engine
