#include "platform/core/component_list.h"

#include <algorithm>

#include "platform/core/component.h"

namespace engine {

uint64_t ComponentList::NextSeq() { return Component::nextCreationSeq(); }

size_t ComponentList::Find(uint64_t seq) const {
    return size_t(std::lower_bound(seqs_.begin(), seqs_.end(), seq) - seqs_.begin());
}

void ComponentList::Add(Component* c) {
    // The newest component of the list, out of a walk: at the end (a level's copies join so).
    if (walking_ == 0 && (seqs_.empty() || c->creationSeq() > seqs_.back())) {
        seqs_.push_back(c->creationSeq());
        items_.push_back(c);
        return;
    }
    // Back in its old place: safe during a walk, which then reaches it as before.
    size_t i = Find(c->creationSeq());
    if (i < seqs_.size() && seqs_[i] == c->creationSeq()) {
        items_[i] = c;
        return;
    }
    if (walking_ > 0 && c->creationSeq() >= walkFirstNew_) {
        if (std::find(joining_.begin(), joining_.end(), c) == joining_.end()) joining_.push_back(c);
        return;
    }
    seqs_.insert(seqs_.begin() + long(i), c->creationSeq());
    items_.insert(items_.begin() + long(i), c);
    if (walking_ > 0 && i <= cursor_) ++cursor_;  // already passed: the walk goes on where it was
}

void ComponentList::Remove(Component* c) {
    std::erase(joining_, c);
    size_t i = Find(c->creationSeq());
    if (i < seqs_.size() && seqs_[i] == c->creationSeq() && items_[i] == c) {
        items_[i] = nullptr;
        // A list nobody reads still drops its holes once they make up half of it.
        if (++holes_ * 2 > items_.size() && walking_ == 0) Settle();
    }
}

const std::vector<Component*>& ComponentList::items() {
    if (walking_ == 0) Settle();
    return items_;
}

void ComponentList::Settle() {
    if (holes_ > 0) {
        size_t out = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            seqs_[out] = seqs_[i];
            items_[out++] = items_[i];
        }
        seqs_.resize(out);
        items_.resize(out);
        holes_ = 0;
    }
    std::vector<Component*> joining;
    joining.swap(joining_);
    for (Component* c : joining) Add(c);
}

void ComponentList::Clear() {
    seqs_.clear();
    items_.clear();
    joining_.clear();
    holes_ = 0;
}

}  // namespace engine
