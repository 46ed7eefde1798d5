#pragma once
// The world's components by the type asked for: one list per type (subtypes included), made on
// the first ask and kept in step as components join and leave the world, in the order a search
// of the world's objects finds them (objects as they joined, then the components on each). A
// walk over one type each frame then searches nothing and allocates nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"

namespace bt {

class ComponentIndex {
  public:
    struct Entry {
        Component* component;
        std::uint64_t objectOrder;  // when its object joined the world
        std::uint64_t order;        // when it joined the list: later ones sit after on an object
    };

    // The components of one type in play: enabled on an active object, or with includeInactive
    // any that is not being destroyed and not part of a template. Not for use while components
    // come or go.
    template <class T>
    class Range {
      public:
        class Iterator {
          public:
            Iterator(const Entry* at, const Entry* end, bool includeInactive)
                : at_(at), end_(end), includeInactive_(includeInactive) {
                Skip();
            }
            T* operator*() const { return static_cast<T*>(at_->component); }
            Iterator& operator++() {
                ++at_;
                Skip();
                return *this;
            }
            bool operator!=(const Iterator& other) const { return at_ != other.at_; }

          private:
            void Skip() {
                while (at_ != end_ && !InPlay(*at_->component, includeInactive_)) ++at_;
            }
            const Entry* at_;
            const Entry* end_;
            bool includeInactive_;
        };
        Range(const std::vector<Entry>& entries, bool includeInactive)
            : entries_(entries), includeInactive_(includeInactive) {}
        [[nodiscard]] Iterator begin() const {
            return {entries_.data(), entries_.data() + entries_.size(), includeInactive_};
        }
        [[nodiscard]] Iterator end() const {
            const Entry* last = entries_.data() + entries_.size();
            return {last, last, includeInactive_};
        }

      private:
        const std::vector<Entry>& entries_;
        bool includeInactive_;
    };

    // The list of T, made from the world's objects on the first ask.
    template <class T>
    [[nodiscard]] Range<T> Of(const std::vector<std::unique_ptr<SceneObject>>& objects,
                              bool includeInactive) {
        return {ListOf(&Matches<T>, objects).entries, includeInactive};
    }

    // --- kept in step by the world
    void Add(Component& component);  // its object is in the world
    void Remove(const Component& component);
    void Clear() noexcept { lists_.clear(); }

    [[nodiscard]] static bool InPlay(const Component& c, bool includeInactive);

  private:
    // A list is known by its test: one function per type, so its address names the type
    // (comparing type names would cost a string compare per list passed).
    using Match = bool (*)(const Component&);
    struct List {
        Match matches;
        std::vector<Entry> entries;  // by (objectOrder, order)
    };
    template <class T>
    static bool Matches(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    List& ListOf(Match matches, const std::vector<std::unique_ptr<SceneObject>>& objects);

    std::vector<std::unique_ptr<List>> lists_;  // a list stays put while another is made
    std::uint64_t nextOrder_ = 1;
};

}  // namespace bt
