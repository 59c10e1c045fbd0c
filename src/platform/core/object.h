// Identity of engine objects (game objects and components) and the generation-checked handle Ref<T>.
// Every object owns one slot of a global table; destroying the object frees the slot and bumps its
// generation, so a Ref kept across frames reads as absent instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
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

    // Objects and components come from pooled storage: building a level makes thousands of them and
    // destroys as many, and the pool hands the same memory round again without asking the heap.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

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
// their copies. The slot table itself remembers, for each original, the slot its copy takes, so a
// copy needs no map of its own.
struct RemapScope {
    RemapScope();
    ~RemapScope();
    RemapScope(const RemapScope&) = delete;
    RemapScope& operator=(const RemapScope&) = delete;
    uint32_t previous;
};
// The Instantiate under way (0: none). Outside one a handle copies as it is, without a call.
extern uint32_t g_copyScope;
ObjectId RemapInCopy(ObjectId id);
inline ObjectId Remap(ObjectId id) { return g_copyScope ? RemapInCopy(id) : id; }
void ReserveCopyOf(const Object& original);  // inside a scope: a slot for its copy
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
