/*
 * Builds and updates sorted lists of component pointers, one list per type test. ListOf fills a
 * list by scanning the objects the first time a test is seen; after that Add and Remove edit the
 * lists already made. The lists hold bare pointers, so a component must be removed before it is
 * freed and while its object's joinOrder_ is unchanged.
 */
#include "platform/runtime/ComponentIndex.h"

#include <algorithm>

namespace bt {

namespace {

bool Before(const ComponentIndex::Entry& a, const ComponentIndex::Entry& b) {
    return a.objectOrder != b.objectOrder ? a.objectOrder < b.objectOrder : a.order < b.order;
}

}  // namespace

bool ComponentIndex::InPlay(const Component& c, bool includeInactive) {
    const SceneObject& o = c.sceneObject();
    if (c.IsDestroyQueued() || o.IsDestroyQueued()) return false;
    // An object active in the hierarchy is never part of a template.
    if (!includeInactive) return o.liveInTree() && c.enabled();
    return !o.IsInTemplate();
}

ComponentIndex::List& ComponentIndex::ListOf(
    Match matches, const std::vector<std::unique_ptr<SceneObject>>& objects) {
    for (auto& list : lists_) {
        if (list->matches == matches) return *list;
    }
    auto list = std::make_unique<List>(List{matches, {}});
    // Entries are appended unsorted, so the objects must come in rising joinOrder_: Add and Remove
    // find their place by binary search.
    for (const auto& o : objects) {
        for (const auto& c : o->components()) {
            if (matches(*c)) list->entries.push_back({c.get(), o->joinOrder_, nextOrder_++});
        }
    }
    lists_.push_back(std::move(list));
    return *lists_.back();
}

void ComponentIndex::Add(Component& component) {
    Entry entry{&component, component.sceneObject().joinOrder_, 0};
    for (auto& list : lists_) {
        if (!list->matches(component)) continue;
        // A fresh number puts the entry behind earlier ones of its object: with (1,1), (1,2),
        // (3,3) held, a new component of object 1 numbered 4 goes between (1,2) and (3,3).
        entry.order = nextOrder_++;
        // Almost always the last: a new object, or the newest component of one.
        auto at = std::upper_bound(list->entries.begin(), list->entries.end(), entry, Before);
        list->entries.insert(at, entry);
    }
}

void ComponentIndex::Remove(const Component& component) {
    const std::uint64_t objectOrder = component.sceneObject().joinOrder_;
    for (auto& list : lists_) {
        auto& entries = list->entries;
        auto at = std::lower_bound(
            entries.begin(), entries.end(), objectOrder,
            [](const Entry& e, std::uint64_t order) { return e.objectOrder < order; });
        // Compares addresses within this object's run of entries, so a list that never held the
        // component stays as it was.
        for (; at != entries.end() && at->objectOrder == objectOrder; ++at) {
            if (at->component == &component) {
                entries.erase(at);
                break;
            }
        }
    }
}

}  // namespace bt
