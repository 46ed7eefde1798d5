/*
 * Keeps an object's place in its scene: its active state, the scene id it takes from its parent,
 * and the components it owns. SetLive and OnParentChanged both end in RefreshLiveInTree, which
 * works out the effective state and tells the World when it has changed.
 */
#include "platform/runtime/SceneObject.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

SceneObject::SceneObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this) {}

SceneObject::~SceneObject() {
    EndLife();  // references to the object read null while its components go
    components_.clear();
}

std::string SceneObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        path = t->sceneObject().name + "/" + path;
    return path;
}

bool SceneObject::IsInTemplate() const noexcept {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (t->sceneObject().isTemplate_) return true;
    }
    return false;
}

bool SceneObject::ParentActive() const {
    const Transform* p = transform_.parent();
    return !p || p->sceneObject().liveInTree_;
}

// The parent's stored flag is read, not worked out anew, so a parent must be refreshed before its
// children. Until the World adopts the object the result stays false and no callback runs. The new
// flag is stored before the World is told, so a callback already reads it.
void SceneObject::RefreshLiveInTree() {
    bool now = liveSelf_ && !isTemplate_ && ParentActive() && adopted_;
    if (now == liveInTree_) return;
    liveInTree_ = now;
    if (now)
        world_->OnObjectActivated(*this);
    else
        world_->OnObjectDeactivated(*this);
}

void SceneObject::SetLive(bool value) {
    if (liveSelf_ == value) return;
    liveSelf_ = value;
    RefreshLiveInTree();
}

void SceneObject::OnParentChanged() {
    // An object that becomes a root keeps the scene id it had.
    if (const Transform* p = transform_.parent()) {
        if (sceneId_ != p->sceneObject().sceneId_) sceneId_ = p->sceneObject().sceneId_;
    }
    RefreshLiveInTree();
}

WidgetRect& SceneObject::EnsureWidgetRect() {
    if (!rect_) rect_ = std::make_unique<WidgetRect>();
    return *rect_;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component stored before the World hears of it.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(*raw);
    return raw;
}

Component* SceneObject::AttachComponentByName(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info) {
        Log::Error("AttachComponent: unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    return Attach(info->create());
}

}  // namespace bt
