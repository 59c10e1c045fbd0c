// Multicast callbacks: an ordered list of functions called one after another, with a name per target
// (the queue logs it) and removal by the id Add returned. UI_Callback.Click, the message-box button
// callback, is the parameterless one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class MulticastCallback {
public:
    using Function = std::function<void(Args...)>;
    using Id = int;

    MulticastCallback() = default;
    MulticastCallback(std::nullptr_t) {}
    // A single target, so that call sites can pass a lambda where a callback is expected.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, MulticastCallback>>>
    MulticastCallback(F&& f) {
        Add(std::forward<F>(f));
    }
    MulticastCallback(std::string targetName, Function f) { Add(std::move(targetName), std::move(f)); }

    Id Add(Function f) { return Add(std::string(), std::move(f)); }
    Id Add(std::string targetName, Function f) {
        if (!f) return 0;
        entries_.push_back({++lastId_, std::move(targetName), std::move(f)});
        return lastId_;
    }
    bool Remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { entries_.clear(); }
    MulticastCallback& operator+=(Function f) {
        Add(std::move(f));
        return *this;
    }

    bool empty() const { return entries_.empty(); }
    explicit operator bool() const { return !entries_.empty(); }
    size_t size() const { return entries_.size(); }
    // The name of the first target: what the call queue shows for an entry.
    const std::string& targetName() const {
        static const std::string none;
        return entries_.empty() ? none : entries_.front().name;
    }

    // Calls every target in the order they were added. The list is copied first, so a target may add
    // or remove targets (itself included) without disturbing this call.
    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        Id id;
        std::string name;
        Function fn;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

// The callback type of the screen controller's message-box buttons.
struct UI_Callback {
    using Click = MulticastCallback<>;
};

}  // namespace game
