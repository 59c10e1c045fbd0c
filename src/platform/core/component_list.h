// Lists of enabled components in creation order, kept as components are enabled, disabled and
// destroyed: what a frame walks (the components with an Update, the cameras, the renderers, the
// buttons) instead of searching the whole scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ComponentList {
public:
    void Add(Component* c);
    void Remove(Component* c);
    // The members in creation order. Not to be held across a call that may enable or disable
    // components: copy it, or walk it with Walk.
    const std::vector<Component*>& items();

    // Calls f for every member. A member that leaves during the walk is skipped; one that joins is
    // reached if the walk has not passed its place yet, and a component made during the walk joins
    // after it.
    template <class F>
    void Walk(F&& f) {
        const size_t outerCursor = cursor_;
        const uint64_t outerFirstNew = walkFirstNew_;
        ++walking_;
        walkFirstNew_ = NextSeq();
        for (cursor_ = 0; cursor_ < items_.size(); ++cursor_)
            if (Component* c = items_[cursor_]) f(c);
        cursor_ = outerCursor;
        walkFirstNew_ = outerFirstNew;
        if (--walking_ == 0) Settle();
    }

    // Empties the list without telling anyone (the world's reset).
    void Clear();

private:
    size_t Find(uint64_t seq) const;
    static uint64_t NextSeq();
    void Settle();

    std::vector<uint64_t> seqs_;          // creation order of each place
    std::vector<Component*> items_;       // null where a member left
    std::vector<Component*> joining_;     // added during a walk
    size_t holes_ = 0;
    int walking_ = 0;
    size_t cursor_ = 0;      // the place being walked
    uint64_t walkFirstNew_ = 0;  // components made during the walk come from here on
};

}  // namespace engine

// Puts the enabled components of a class (and of classes made from it) in a list of their own,
// Class::enabled(). Write it after ENGINE_COMPONENT.
#define ENGINE_KIND_LIST(Class)                                                          \
public:                                                                                  \
    static ::engine::ComponentList& enabledList() {                                      \
        static auto* list = new ::engine::ComponentList; /* outlives every component */  \
        return *list;                                                                    \
    }                                                                                    \
    ::engine::ComponentList* kindList() const override { return &enabledList(); }       \
    /* A copy: safe to keep while components are enabled and disabled. */               \
    static std::vector<Class*> enabled() {                                               \
        std::vector<Class*> out;                                                         \
        for (::engine::Component* c : enabledList().items()) out.push_back(static_cast<Class*>(c)); \
        return out;                                                                      \
    }                                                                                    \
                                                                                         \
public:
