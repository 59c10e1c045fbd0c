// A list of listeners a widget calls (a button's onClick). Listeners bound to a component are copied
// with the widget and, inside a copied subtree, follow the copy, as a scene's wiring of a list cell's
// button to the cell does. Plain function listeners are added at run time and stay with the widget
// they were added to: a copy starts without them.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class UIEvent {
public:
    UIEvent() = default;
    UIEvent(const UIEvent& other) : bound_(other.bound_) {}
    UIEvent& operator=(const UIEvent& other) {
        bound_ = other.bound_;
        calls_.clear();
        return *this;
    }

    void AddListener(std::function<void()> call) {
        if (call) calls_.push_back(std::move(call));
    }
    // A listener on a component: call(target) runs while the target exists.
    template <class T>
    void AddListener(T* target, std::function<void(T&)> call) {
        if (!target || !call) return;
        bound_.push_back({Ref<Component>(target), nullptr,
                          [call](Component& t, Component*) { call(static_cast<T&>(t)); }});
    }
    // A listener on a component's method with a component argument (a cell's button passes the cell).
    template <class T, class A>
    void AddListener(T* target, void (T::*method)(A*), A* argument) {
        if (!target || !method) return;
        bound_.push_back(
            {Ref<Component>(target), Ref<Component>(argument),
             [method](Component& t, Component* a) { (static_cast<T&>(t).*method)(static_cast<A*>(a)); }});
    }
    void RemoveAllListeners() {
        bound_.clear();
        calls_.clear();
    }
    size_t listenerCount() const { return bound_.size() + calls_.size(); }

    // Calls every listener, bound ones first, each in the order added. A listener may change the list.
    void Invoke() {
        auto bound = bound_;
        auto calls = calls_;
        for (auto& b : bound)
            if (Component* t = b.target.get()) b.call(*t, b.argument.get());
        for (auto& c : calls) c();
    }

private:
    struct Bound {
        Ref<Component> target;
        Ref<Component> argument;
        std::function<void(Component&, Component*)> call;
    };
    std::vector<Bound> bound_;
    std::vector<std::function<void()>> calls_;
};

}  // namespace engine
