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

class GameObject : public Alive {
  public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    // --- identity
    std::string name;
    std::string tag = "NoTag";
    int layer = 0;  // 0..31
    [[nodiscard]] bool HasTag(std::string_view t) const noexcept { return tag == t; }
    [[nodiscard]] World& world() const noexcept { return *world_; }
    [[nodiscard]] int sceneId() const noexcept { return sceneId_; }  // -1: survives loads
    [[nodiscard]] std::string Path() const;                          // "Root/Child/Self"

    // --- activity
    [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    void SetActive(bool value);
    // A template is kept out of play: it and its children are never active in the hierarchy;
    // copies made from it are ordinary objects with the template's own active flag.
    [[nodiscard]] bool isTemplate() const noexcept { return isTemplate_; }
    [[nodiscard]] bool IsInTemplate() const noexcept;  // itself or an ancestor is a template
    [[nodiscard]] bool IsDestroyQueued() const noexcept { return destroyQueued_; }

    // --- layout
    [[nodiscard]] Transform& transform() noexcept { return transform_; }
    [[nodiscard]] const Transform& transform() const noexcept { return transform_; }
    [[nodiscard]] WidgetRect* rectTransform() noexcept { return rect_.get(); }
    WidgetRect& EnsureWidgetRect();

    // --- components
    template <class T>
    T* AddComponent();
    Component* AddComponentByName(std::string_view typeName);  // null if the type is unknown
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;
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
    void RefreshActiveInHierarchy();
    [[nodiscard]] bool ParentActive() const;

    World* world_;
    Transform transform_;
    std::unique_ptr<WidgetRect> rect_;
    std::vector<std::unique_ptr<Component>> components_;
    int sceneId_ = 0;
    std::uint64_t joinOrder_ = 0;  // when it joined the world's objects: their order
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set once the World adopts the object
    bool isTemplate_ = false;
    bool adopted_ = false;  // in the World's lists and lifecycle
    bool destroyQueued_ = false;
};

}  // namespace bt

#include "platform/runtime/ComponentFactory.h"

namespace bt {

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(Attach(MakeComponent<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) {
        if (T* own = GetComponent<T>()) return own;
    }
    for (Transform* child : transform_.children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy_) out = GetComponents<T>();
    for (Transform* child : transform_.children()) {
        auto more = child->gameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace bt
