#pragma once
// Weak handles across objects. Every SceneObject and Component carries a life token; a Ref
// holds the pointer and a weak copy of the token, so it reads as null once the target has
// really been destroyed (at the end of the frame that asked for it). Nothing ever dangles.

#include <memory>
#include <type_traits>

namespace bt {

using LifeToken = std::shared_ptr<const char>;
using WeakLife = std::weak_ptr<const char>;

// What a Ref can point at: anything that exposes its life token.
class Alive {
  public:
    Alive() : life_(std::make_shared<const char>(0)) {}
    Alive(const Alive&) : life_(std::make_shared<const char>(0)) {}  // a copy is a new life
    // Assigning copies nothing: this object keeps its own life, so self-assignment is harmless.
    Alive& operator=(const Alive&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Alive() = default;

    [[nodiscard]] bool IsAlive() const noexcept { return life_ != nullptr; }
    [[nodiscard]] WeakLife Life() const noexcept { return life_; }

  protected:
    void EndLife() noexcept { life_.reset(); }

  private:
    LifeToken life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }  // NOLINT: implicit on purpose, like a pointer
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    [[nodiscard]] T* Get() const noexcept { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? static_cast<const Alive*>(target)->Life() : WeakLife{};
    }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.Get() == b; }

  private:
    T* ptr_ = nullptr;
    WeakLife life_;
};

}  // namespace bt
