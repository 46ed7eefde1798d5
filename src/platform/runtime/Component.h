#pragma once
// Base of every component. The lifecycle, in the order the runtime calls it:
//
//   Awake       once, when its object is first active in the hierarchy (scene load,
//   AttachComponent,
//               Instantiate or SetLive(true)); every new object of a scene load is awoken and
//               enabled before any of them starts
//   OnEnable    after Awake, and each time it becomes enabled and active again
//   Start       once, before its first FixedUpdate or Update, while enabled and active
//   FixedUpdate every fixed step; Update every frame; AfterUpdate after the frame's timed calls
//   OnDisable   when it is disabled, its object deactivated, or before OnDestroy
//   OnDestroy   at the end of the frame that destroyed it, if it was ever awoken
//
// Only the hooks a type overrides are ticked (see HookMaskOf). Routines stop when the object is
// deactivated or destroyed; timed calls stop when it is destroyed.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"
#include "platform/signal/SignalConnection.h"

namespace bt {

class SceneObject;
class Transform;
class World;
class Collider;
struct TypeInfo;

enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookAfterUpdate = 1u << 2,
    kHookApplication = 1u << 3,  // pause, focus or quit
};

class Component : public Alive {
  public:
    Component() = default;
    Component(const Component& other) : Alive(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // --- lifecycle hooks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void AfterUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppFocus(bool focused) {}
    virtual void OnAppQuit() {}

    // --- identity
    [[nodiscard]] SceneObject& sceneObject() const noexcept { return *owner_; }
    [[nodiscard]] Transform& transform() const noexcept;
    [[nodiscard]] World& world() const noexcept;
    [[nodiscard]] const TypeInfo* Type() const noexcept { return type_; }
    [[nodiscard]] std::string_view TypeName() const noexcept;
    [[nodiscard]] const std::string& name() const noexcept;  // the object's name

    // --- enabled state
    [[nodiscard]] bool enabled() const noexcept { return enabled_; }
    void SetEnabled(bool value);
    [[nodiscard]] bool isRunning() const noexcept;

    // --- siblings
    template <class T>
    [[nodiscard]] T* FindComponent() const;
    template <class T>
    [[nodiscard]] T* FindComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* FindComponentInParent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindComponentsInChildren(bool includeInactive = false) const;

    // --- timed calls of a registered method by name, in game time
    void CallLater(std::string_view method, float seconds);
    void CallEvery(std::string_view method, float seconds, float repeatRate);
    void CancelCalls();
    void CancelCalls(std::string_view method);
    [[nodiscard]] bool HasPendingCall() const;
    [[nodiscard]] bool HasPendingCall(std::string_view method) const;

    // --- routines owned by this component
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- listeners that live exactly as long as this component (a copy starts with none)
    void KeepConnection(SignalConnection connection) {
        connections_.push_back(std::move(connection));
    }

    // --- runtime bookkeeping (the World's)
    [[nodiscard]] std::uint32_t HookMask() const noexcept { return hookMask_; }
    [[nodiscard]] bool IsAwoken() const noexcept { return awoken_; }
    [[nodiscard]] bool IsStarted() const noexcept { return started_; }
    [[nodiscard]] bool IsDestroyQueued() const noexcept { return destroyQueued_; }

  private:
    friend class World;
    friend class SceneObject;
    friend struct ComponentAccess;

    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint32_t hookMask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    std::vector<SignalConnection> connections_;
};

// Which per-frame hooks T overrides, found at compile time so idle types cost nothing.
template <class T>
constexpr std::uint32_t HookMaskOf() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::AfterUpdate), void (Component::*)()>)
        mask |= kHookAfterUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnAppPause), void (Component::*)(bool)> ||
                  !std::is_same_v<decltype(&T::OnAppFocus), void (Component::*)(bool)> ||
                  !std::is_same_v<decltype(&T::OnAppQuit), void (Component::*)()>)
        mask |= kHookApplication;
    return mask;
}

}  // namespace bt

#include "platform/runtime/SceneObject.h"

namespace bt {

template <class T>
T* Component::FindComponent() const {
    return owner_->FindComponent<T>();
}
template <class T>
T* Component::FindComponentInChildren(bool includeInactive) const {
    return owner_->FindComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::FindComponentInParent() const {
    return owner_->FindComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::FindComponentsInChildren(bool includeInactive) const {
    return owner_->FindComponentsInChildren<T>(includeInactive);
}

}  // namespace bt
