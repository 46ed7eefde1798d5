#pragma once
// An object of a scene: a name, a tag, a layer, an active flag, a transform and components.
// Objects are created and owned by the World; everything else holds them through Ref.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/WidgetRect.h"

namespace bt {

class Component;
class World;

class SceneObject : public Alive {
  public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    // --- identity
    std::string name;
    std::string tag = "NoTag";
    int layer = 0;  // 0..31
    [[nodiscard]] bool HasTag(std::string_view t) const noexcept { return tag == t; }
    [[nodiscard]] World& world() const noexcept { return *world_; }
    [[nodiscard]] int sceneId() const noexcept { return sceneId_; }  // -1: survives loads
    [[nodiscard]] std::string Path() const;                          // "Root/Child/Self"

    // --- activity
    [[nodiscard]] bool liveSelf() const noexcept { return liveSelf_; }
    [[nodiscard]] bool liveInTree() const noexcept { return liveInTree_; }
    void SetLive(bool value);
    // A template is kept out of play: it and its children are never active in the hierarchy;
    // copies made from it are ordinary objects with the template's own active flag.
    [[nodiscard]] bool isTemplate() const noexcept { return isTemplate_; }
    [[nodiscard]] bool IsInTemplate() const noexcept;  // itself or an ancestor is a template
    [[nodiscard]] bool IsDestroyQueued() const noexcept { return destroyQueued_; }

    // --- layout
    [[nodiscard]] Transform& transform() noexcept { return transform_; }
    [[nodiscard]] const Transform& transform() const noexcept { return transform_; }
    [[nodiscard]] WidgetRect* widgetRect() noexcept { return rect_.get(); }
    WidgetRect& EnsureWidgetRect();

    // --- components
    template <class T>
    T* AttachComponent();
    Component* AttachComponentByName(std::string_view typeName);  // null if the type is unknown
    template <class T>
    [[nodiscard]] T* FindComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindComponents() const;
    template <class T>
    [[nodiscard]] T* FindComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* FindComponentInParent() const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept {
        return components_;
    }

  private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    friend class ComponentIndex;

    Component* Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshLiveInTree();
    [[nodiscard]] bool ParentActive() const;

    World* world_;
    Transform transform_;
    std::unique_ptr<WidgetRect> rect_;
    std::vector<std::unique_ptr<Component>> components_;
    int sceneId_ = 0;
    std::uint64_t joinOrder_ = 0;  // when it joined the world's objects: their order
    bool liveSelf_ = true;
    bool liveInTree_ = false;  // set once the World adopts the object
    bool isTemplate_ = false;
    bool adopted_ = false;  // in the World's lists and lifecycle
    bool destroyQueued_ = false;
};

}  // namespace bt

#include "platform/runtime/ComponentFactory.h"

namespace bt {

template <class T>
T* SceneObject::AttachComponent() {
    return static_cast<T*>(Attach(MakeComponent<T>()));
}

template <class T>
T* SceneObject::FindComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::FindComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::FindComponentInChildren(bool includeInactive) const {
    if (includeInactive || liveInTree_) {
        if (T* own = FindComponent<T>()) return own;
    }
    for (Transform* child : transform_.children()) {
        if (T* found = child->sceneObject().FindComponentInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::FindComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || liveInTree_) out = FindComponents<T>();
    for (Transform* child : transform_.children()) {
        auto more = child->sceneObject().FindComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* SceneObject::FindComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* found = t->sceneObject().FindComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace bt
