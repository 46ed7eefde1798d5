/*
 * Keeps an object's components, its place in the tree and its effective activity consistent with
 * each other. Effective activity is a cached value: a changed flag or parent leads to
 * RefreshActiveInHierarchy, which notifies the World only when the result flips. New components
 * pass through Attach, which sets the owner before the World hears of them.
 */
#include "platform/runtime/GameObject.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() {
    EndLife();  // references to the object read null while its components go
    components_.clear();
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

bool GameObject::IsInTemplate() const noexcept {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (t->gameObject().isTemplate_) return true;
    }
    return false;
}

bool GameObject::ParentActive() const {
    const Transform* p = transform_.parent();
    return !p || p->gameObject().activeInHierarchy_;
}

void GameObject::RefreshActiveInHierarchy() {
    // ParentActive reads the parent's cached value, so a parent has to be refreshed before its
    // children or they compute from a stale one.
    bool now = activeSelf_ && !isTemplate_ && ParentActive() && adopted_;
    if (now == activeInHierarchy_) return;
    // Stored before the World is called, so code run by the notification already reads the new
    // value.
    activeInHierarchy_ = now;
    if (now)
        world_->OnObjectActivated(*this);
    else
        world_->OnObjectDeactivated(*this);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    if (const Transform* p = transform_.parent()) {
        // A child takes over its parent's scene; an object that loses its parent keeps the scene
        // id it last had.
        if (sceneId_ != p->gameObject().sceneId_) sceneId_ = p->gameObject().sceneId_;
    }
    RefreshActiveInHierarchy();
}

WidgetRect& GameObject::EnsureWidgetRect() {
    if (!rect_) rect_ = std::make_unique<WidgetRect>();
    return *rect_;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(*raw);
    return raw;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info) {
        Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    return Attach(info->create());
}

}  // namespace bt
