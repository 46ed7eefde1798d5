/*
 * Drives the frame and the life of objects and their components. Step advances the clocks, runs
 * the phases in a fixed order and then flushes destroys and scene loads. Objects join through
 * CreateObject or Adopt; WakeComponent then lists their components for the phases they hook, calls
 * Awake and OnEnable and queues Start. Those lists pair a raw pointer with a weak life, so an
 * entry can outlast its component and is tested with expired() before use. Destroy and OpenScene
 * only fill queues, because gameplay may still be using the objects while a phase runs.
 */
#include "platform/runtime/World.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "platform/runtime/SceneLoader.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"

namespace bt {
namespace {
// Not owning: the constructor fills it if it is empty, MakeCurrent replaces it, and the destructor
// clears it only if it still names the dying world.
World* gCurrent = nullptr;
}  // namespace

World::World() : scheduler_(time_) {
    // The first world becomes current by itself. A later one does so through MakeCurrent, which
    // Step, OpenSceneFromJson and the application events call; none of them puts the previous
    // world back.
    if (!gCurrent) gCurrent = this;
}

World::~World() {
    // Tear down without lifecycle calls: nothing may run after the world is gone.
    scheduler_.DropRoutines();
    objects_.clear();
    // Services go last, newest first: components may still have talked to them above.
    while (!services_.empty()) services_.pop_back();
    // Cleared last, so destructors run above can still reach this world through Current(). If
    // another world is current, it stays so.
    if (gCurrent == this) gCurrent = nullptr;
}

World& World::Current() {
    assert(gCurrent && "no current world");
    return *gCurrent;
}

World* World::TryCurrent() noexcept {
    return gCurrent;
}
void World::MakeCurrent() noexcept {
    gCurrent = this;
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::Step(float unscaledDt) {
    MakeCurrent();
    sceneLoadedThisFrame_ = false;

    // Clocks
    time_.realFrameSeconds = unscaledDt;
    // Only the scaled clocks follow clockRate: at 0.5, a 0.02 s frame moves time by 0.01 and
    // unscaledTime by 0.02. At 0, delayed destroys wait as well, since they are due by time.
    time_.frameSeconds = unscaledDt * time_.clockRate;
    time_.unscaledTime += unscaledDt;
    time_.realtimeSinceStartup += unscaledDt;
    time_.time += time_.frameSeconds;
    time_.timeSinceLevelLoad += time_.frameSeconds;
    ++time_.frameCount;

    // Input and other per-frame platform state
    RunHooks(frameStartHooks_);

    // Fixed steps: FixedUpdate, the physics step and its events, routines waiting for a step
    RunPendingStarts();
    RunFixedSteps();

    // Update
    RunPendingStarts();
    // Starts ran once more just above, so a component made during a fixed step gets its Start
    // before its first Update.
    RunPhase(kHookUpdate, &Component::Update);

    // Routines waiting for a frame, for time or for a condition; then timed calls
    scheduler_.ResumeRoutines(WaitKind::NextFrame);
    scheduler_.RunTimedCalls();

    // Late update, then routines waiting for the end of the frame
    RunPhase(kHookAfterUpdate, &Component::AfterUpdate);
    scheduler_.ResumeRoutines(WaitKind::EndOfFrame);

    // Destroys and scene loads asked for during the frame
    FlushDestroys();
    // Objects loaded here are awoken and enabled at once, but they start and tick from the next
    // Step on.
    FlushSceneLoads();
    RunHooks(frameEndHooks_);

    // The store: the frame's writes are committed together, paced
    if (storeSteps_.endFrame) storeSteps_.endFrame(unscaledDt, sceneLoadedThisFrame_);
}

void World::RunFixedSteps() {
    // Without this test the loop below would never end for a step of zero.
    if (time_.stepSeconds <= 0) return;
    // Time beyond the cap is dropped, not owed: a slow frame slows the game rather than spiral.
    fixedAccumulator_ += std::min(time_.frameSeconds, time_.maximumFrameSeconds);
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01; a next frame of 0.03
    // makes 0.04 and runs two more. The 1e-7 lets a step run when rounding has left the sum a hair
    // short, instead of delaying it by a frame.
    while (fixedAccumulator_ + 1e-7 >= time_.stepSeconds) {
        fixedAccumulator_ -= time_.stepSeconds;
        time_.fixedTime += time_.stepSeconds;
        ++time_.fixedStepCount;
        time_.inFixedStep = true;
        float frameDelta = time_.frameSeconds;
        // During a step, FixedUpdate, the step hooks and the routines read the step length as the
        // frame length. It is put back after each step, or Update would see the step instead of
        // the frame.
        time_.frameSeconds = time_.stepSeconds;
        RunPhase(kHookFixedUpdate, &Component::FixedUpdate);
        RunHooks(fixedStepHooks_);
        scheduler_.ResumeRoutines(WaitKind::FixedStep);
        time_.frameSeconds = frameDelta;
        time_.inFixedStep = false;
    }
}

bool World::Ticks(const Component& c) const noexcept {
    // Looks at the component's own destroy mark, not at its owner's: components of an object
    // queued by Destroy go on ticking until FlushDestroys.
    return c.enabled_ && c.started_ && !c.destroyQueued_ && c.owner_->liveInTree_;
}

void World::RunPhase(std::uint32_t hook, void (Component::*method)()) {
    std::vector<Ticked>& list = hook == kHookUpdate        ? updateList_
                                : hook == kHookFixedUpdate ? fixedList_
                                                           : lateList_;
    // Components added during the phase wait for the next one; dead entries are dropped.
    size_t count = list.size();
    bool anyDead = false;
    for (size_t i = 0; i < count; ++i) {
        // No copy of the entry: a weak life would not keep the component alive anyway, and the
        // entry is not read after the call (which may grow the list).
        if (list[i].life.expired()) {
            anyDead = true;
            continue;
        }
        Component* component = list[i].component;
        if (Ticks(*component)) (component->*method)();
    }
    if (anyDead) {
        // Erased only after the loop: inside it, entries would shift under the index and the saved
        // count would be too large.
        std::erase_if(list, [](const Ticked& t) { return t.life.expired(); });
    }
}

void World::RunPendingStarts() {
    if (startList_.empty()) return;
    // Disabled components wait here frame after frame: reuse the buffer rather than allocate.
    std::vector<Ticked>& pending = startScratch_;
    pending.clear();
    // Start may add components, which append to startList_. After the swap they land in the other
    // vector, not in the one being walked, and start at the next call.
    pending.swap(startList_);
    for (auto& entry : pending) {
        if (entry.life.expired()) continue;
        Component& c = *entry.component;
        if (c.started_) continue;
        if (c.enabled_ && c.owner_->liveInTree_ && !c.destroyQueued_) {
            // Set before Start runs: a Start that switches its own component off and on again
            // would otherwise queue it a second time.
            c.started_ = true;
            c.startQueued_ = false;
            c.Start();
        } else {
            // startQueued_ stays true here, which keeps later enables from adding a second entry.
            startList_.push_back(entry);  // starts once it is enabled and active
        }
    }
}

void World::RunHooks(const HookList& list) {
    // Hooks added meanwhile run from the next frame on.
    size_t count = list.size();
    // The live size is tested too, because a hook may remove hooks and leave the list shorter than
    // the saved count.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        // A hook may remove itself: the copy keeps its entry alive while it runs.
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
        std::shared_ptr<HookEntry> entry = list[i];
        entry->hook();
    }
}

int World::AddFrameStartHook(Hook hook) {
    // All three kinds of hook draw ids from one counter, so an id is unique across the lists and
    // RemoveHook needs no word on which list holds it.
    frameStartHooks_.push_back(
        std::make_shared<HookEntry>(HookEntry{nextHookId_, std::move(hook)}));
    return nextHookId_++;
}
int World::AddFixedStepHook(Hook hook) {
    fixedStepHooks_.push_back(std::make_shared<HookEntry>(HookEntry{nextHookId_, std::move(hook)}));
    return nextHookId_++;
}
int World::AddFrameEndHook(Hook hook) {
    frameEndHooks_.push_back(std::make_shared<HookEntry>(HookEntry{nextHookId_, std::move(hook)}));
    return nextHookId_++;
}
void World::RemoveHook(int id) {
    for (auto* list : {&frameStartHooks_, &fixedStepHooks_, &frameEndHooks_}) {
        std::erase_if(*list, [id](const std::shared_ptr<HookEntry>& e) { return e->id == id; });
    }
}

// ---------------------------------------------------------------------------------------------
// Objects and their lifecycle

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    raw->joinOrder_ = nextJoinOrder_++;
    objects_.push_back(std::move(object));
    raw->adopted_ = true;
    if (parent) {
        raw->sceneId_ = parent->sceneObject().sceneId_;
        raw->transform_.SetParent(parent, false);
    } else {
        // The front scene is the active one. Scene ids count from 1, so 0 belongs to no scene:
        // UnloadScene never picks such a root, but the next load that is not additive destroys it.
        raw->sceneId_ = scenes_.empty() ? 0 : scenes_.front().id;
    }
    raw->RefreshLiveInTree();
    return raw;
}

void World::OnComponentAdded(Component& c) {
    // An object still being built is not adopted yet. Adopt indexes its components later, and
    // until then WakeComponent leaves them alone.
    if (c.owner_->adopted_) componentIndex_.Add(c);
    WakeComponent(c);
}

void World::WakeComponent(Component& c) {
    SceneObject& o = *c.owner_;
    if (!o.adopted_) return;
    if (o.liveInTree_) {
        // Runs once per component, while the part below runs at each activation. The phase entries
        // are made here for the component's whole life; disabling does not remove them, Ticks just
        // passes over them.
        if (!c.awoken_) {
            c.awoken_ = true;
            std::uint32_t mask = c.hookMask_;
            Ticked t{&c, c.Life()};
            if (mask & kHookUpdate) updateList_.push_back(t);
            if (mask & kHookFixedUpdate) fixedList_.push_back(t);
            if (mask & kHookAfterUpdate) lateList_.push_back(t);
            if (mask & kHookApplication) appList_.push_back(t);
            c.Awake();
        }
        // Tested afresh, since Awake may have disabled or destroyed the component or deactivated
        // its object.
        if (c.enabled_ && !c.destroyQueued_ && o.liveInTree_) {
            c.OnEnable();
            if (!c.started_ && !c.startQueued_) {
                c.startQueued_ = true;
                startList_.push_back({&c, c.Life()});
            }
        }
    }
}

void World::AwakeAndEnable(SceneObject& object) {
    // Components may add components: index, not iterators.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // An Awake or OnEnable may deactivate the object midway. The remaining components are then
        // left for its next activation.
        if (!object.liveInTree_) return;
        if (c.destroyQueued_) continue;
        WakeComponent(c);
    }
}

void World::OnObjectActivated(SceneObject& object) {
    // Parent first, then children in order.
    AwakeAndEnable(object);
    // By index, not over a copy: activating allocates nothing, and a child added or removed by
    // an enable hook is seen or skipped without any dangling.
    for (size_t i = 0; i < object.transform_.children().size(); ++i) {
        SceneObject& co = object.transform_.children()[i]->sceneObject();
        // A child switched off by itself keeps its whole subtree out of play. One that is already
        // live was activated by a hook in the meantime and must not be enabled twice.
        if (co.liveSelf_ && !co.liveInTree_ && !co.isTemplate_) {
            co.liveInTree_ = object.liveInTree_;
            if (co.liveInTree_) OnObjectActivated(co);
        }
    }
}

void World::OnObjectDeactivated(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.awoken_ && c.enabled_ && !c.destroyQueued_) c.OnDisable();
        // Stops routines of disabled components too. Disabling a single component, in
        // OnComponentEnabledChanged, does not stop its routines here.
        scheduler_.StopRoutines(c);
    }
    // By index, not over a copy: activating allocates nothing, and a child added or removed by
    // an enable hook is seen or skipped without any dangling.
    for (size_t i = 0; i < object.transform_.children().size(); ++i) {
        SceneObject& co = object.transform_.children()[i]->sceneObject();
        if (co.liveInTree_) {
            // Cleared before the recursion, so the child's OnDisable handlers already see it as
            // inactive.
            co.liveInTree_ = false;
            OnObjectDeactivated(co);
        }
    }
}

void World::OnComponentEnabledChanged(Component& c) {
    // Before Awake there is nothing to announce: WakeComponent reads enabled_ itself once the
    // object goes live.
    if (!c.owner_->adopted_ || !c.owner_->liveInTree_ || !c.awoken_) return;
    if (c.enabled_) {
        c.OnEnable();
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startList_.push_back({&c, c.Life()});
        }
    } else {
        c.OnDisable();
    }
}

void World::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->destroyQueued_) return;
    if (delaySeconds > 0) {
        // Not marked as queued yet, so the object stays in full use and an immediate Destroy can
        // still overtake the delay. The due moment is in scaled time: a delay of 2 asked at time
        // 10 falls due at 12.
        delayedDestroys_.push_back({Ref<SceneObject>(object), time_.time + delaySeconds});
        return;
    }
    // The mark makes a repeated Destroy harmless and hides the object from Find and the other
    // searches at once, though it stays in objects_ until FlushDestroys.
    object->destroyQueued_ = true;
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void World::KeepAcrossScenes(SceneObject* object) {
    if (!object) return;
    // Only a root survives loads; a child goes with its root.
    Transform& root = object->transform_.root();
    std::vector<SceneObject*> stack{&root.sceneObject()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // The id -1 matches no scene, and OpenSceneFromJson spares roots that carry it. The whole
        // subtree gets it, so objects created under any of these later inherit it from their
        // parent.
        o->sceneId_ = -1;
        for (Transform* c : o->transform_.children()) stack.push_back(&c->sceneObject());
    }
}

void World::FlushDestroys() {
    for (auto& d : delayedDestroys_) {
        // Goes through the ordinary Destroy, so the object is handled in the loop below, in this
        // same flush.
        if (d.object && d.due <= time_.time + kTimeEpsilon) Destroy(d.object.Get());
    }
    // Drops entries whose object has died or is already queued, including further delayed requests
    // for the same object.
    std::erase_if(delayedDestroys_,
                  [](const DelayedDestroy& d) { return !d.object || d.object->destroyQueued_; });

    // Destroying may queue more destroys (OnDestroy handlers): loop until quiet.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        // Moved out first, so that a handler calling Destroy appends to the member and not to the
        // vector being walked. In each round components go before whole objects.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            SceneObject& o = *c->owner_;
            if (c->awoken_) {
                // Only a component that was in play gets OnDisable; OnDestroy needs just an
                // earlier Awake.
                if (c->enabled_ && o.liveInTree_) c->OnDisable();
                c->OnDestroy();
            }
            scheduler_.Forget(*c);
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [c](const auto& p) { return p.get() == c; });
            if (it != o.components_.end()) {
                // The scheduler and the index let go first, as the erase on the next line frees
                // the component.
                componentIndex_.Remove(*c);
                o.components_.erase(it);
            }
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
        }
    }
}

void World::DestroyNow(SceneObject& object) {
    // Children first go out of play with their parent: disable top-down, destroy bottom-up.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        auto& children = o->transform_.children();
        // Pushed in reverse so they pop in order: for A with children B and C, and D under B,
        // subtree becomes A, B, D, C. Walked backwards it gives C, D, B, A, with each child before
        // its parent.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->sceneObject());
    }
    // Every OnDisable in the subtree runs before the first OnDestroy, so these handlers still find
    // their relatives intact.
    for (SceneObject* o : subtree) {
        o->destroyQueued_ = true;
        for (auto& c : o->components_) {
            if (c->awoken_ && c->enabled_ && o->liveInTree_ && !c->destroyQueued_) c->OnDisable();
        }
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) {
            if (c->awoken_) c->OnDestroy();
            c->destroyQueued_ = true;
            scheduler_.Forget(*c);
        }
    }
    // Takes the top object out of its surviving parent's child list. Links inside the subtree are
    // cut in the loop below, where both ends die.
    object.transform_.DetachFromParent();
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
        for (auto& c : o->components_) componentIndex_.Remove(*c);
        auto pos = std::find_if(objects_.begin(), objects_.end(),
                                [o](const auto& p) { return p.get() == o; });
        if (pos != objects_.end()) objects_.erase(pos);  // the object and its components die here
    }
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->liveInTree_ && !o->destroyQueued_ && o->name == name) return o.get();
    }
    return nullptr;
}

SceneObject* World::FindByPath(std::string_view path) const {
    // "/Root/Child/Leaf" becomes head "Root" and rest "Child/Leaf". When several roots share the
    // name, the search goes on to the next one if the rest is not found under the first.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->transform_.parent() || o->destroyQueued_ || o->name != head) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform_.Find(path.substr(slash + 1))) return &t->sceneObject();
    }
    return nullptr;
}

std::vector<Component*> World::ComponentsOfType(std::string_view typeName) const {
    std::vector<Component*> out;
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    if (!wanted) return out;
    for (const auto& o : objects_) {
        if (o->destroyQueued_ || o->IsInTemplate()) continue;
        for (const auto& c : o->components_) {
            // Compares the type itself, so components of a derived type are not listed. Disabled
            // and inactive ones are.
            if (!c->destroyQueued_ && c->type_ == wanted) out.push_back(c.get());
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Copies of templates

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    std::vector<std::unique_ptr<SceneObject>> copies;
    std::string error;
    // The copies stay outside the world until Adopt, so the placement below is set before any
    // Awake runs.
    SceneObject* root = SceneLoader::CloneHierarchy(*this, original, copies, error);
    if (!root) {
        Log::Error("Instantiate '" + original.name + "': " + error);
        return nullptr;
    }
    // With a parent the copy keeps its local placement; without one, the original's world one.
    if (parent) {
        root->transform_.SetParent(parent, false);
    } else {
        root->transform_.localPosition = original.transform_.position();
        root->transform_.localRotation = original.transform_.rotation();
    }
    int sceneId =
        parent ? parent->sceneObject().sceneId_ : (scenes_.empty() ? 0 : scenes_.front().id);
    Adopt(std::move(copies), sceneId);
    return root;
}

SceneObject* World::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    SceneObject* copy = Instantiate(original, parent);
    if (copy) {
        // Awake and OnEnable have already run by now and saw the placement given by the other
        // overload; Start is still to come and sees this one.
        copy->transform_.SetPosition(position);
        copy->transform_.SetRotation(rotation);
    }
    return copy;
}

SceneObject* World::AdoptObjects(std::vector<std::unique_ptr<SceneObject>> objects,
                                 Transform* parent) {
    if (objects.empty()) return nullptr;
    SceneObject* root = nullptr;
    for (auto& o : objects) {
        if (!o->transform_.parent()) {
            if (!root) root = o.get();
            // Every root goes under the parent, though only the first is returned.
            if (parent) o->transform_.SetParent(parent, false);
        }
    }
    int sceneId =
        parent ? parent->sceneObject().sceneId_ : (scenes_.empty() ? 0 : scenes_.front().id);
    Adopt(std::move(objects), sceneId);
    return root;
}

void World::Adopt(std::vector<std::unique_ptr<SceneObject>> fresh, int sceneId) {
    std::vector<SceneObject*> adopted;
    for (auto& o : fresh) {
        o->sceneId_ = sceneId;
        // WakeComponent ignores objects without this mark. The whole batch is registered before
        // anything wakes, so an Awake can already find its siblings.
        o->adopted_ = true;
        o->joinOrder_ = nextJoinOrder_++;
        for (auto& c : o->components_) componentIndex_.Add(*c);
        adopted.push_back(o.get());
        objects_.push_back(std::move(o));
    }
    // Parents first, whatever the order of the file: a child listed before its parent must
    // still see the parent's state.
    std::function<void(SceneObject&)> settle = [&](SceneObject& o) {
        o.liveInTree_ = o.liveSelf_ && !o.isTemplate_ && o.ParentActive();
        for (Transform* child : o.transform_.children()) settle(child->sceneObject());
    };
    for (SceneObject* o : adopted) {
        const Transform* parent = o->transform_.parent();
        // Settling starts only where the parent is absent or outside the batch. For a batch
        // listing Child before Parent, Child is passed over and gets its state from Parent's walk.
        bool rootOfBatch =
            !parent || !parent->sceneObject().adopted_ ||
            std::find(adopted.begin(), adopted.end(), &parent->sceneObject()) == adopted.end();
        if (rootOfBatch) settle(*o);
    }
    // Every new object is awoken and enabled before any of them starts.
    for (SceneObject* o : adopted) {
        // Tested per object, since an Awake earlier in this loop may have destroyed or deactivated
        // a later one.
        if (o->IsAlive() && o->liveInTree_ && !o->destroyQueued_) AwakeAndEnable(*o);
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

int World::NewSceneId(const std::string& name) {
    int id = nextSceneId_++;
    scenes_.push_back({id, name});
    return id;
}

std::string World::activeSceneName() const {
    return scenes_.empty() ? std::string() : scenes_.front().name;
}

bool World::IsSceneLoaded(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [&](const SceneInfo& s) { return s.name == name; });
}

void World::OpenScene(std::string name, bool additive) {
    pendingLoads_.push_back({std::move(name), additive, false});
}

void World::UnloadScene(std::string_view name) {
    pendingLoads_.push_back({std::string(name), true, true});
}

int World::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    sceneListeners_.emplace_back(nextHookId_, std::move(listener));
    return nextHookId_++;
}

bool World::OpenSceneNow(const std::string& name, bool additive) {
    std::string text;
    std::string error;
    if (!SceneLoader::ReadSceneFile(name, text, error)) {
        lastSceneError_ = error;
        Log::Error(error);
        return false;
    }
    return OpenSceneFromJson(name, text, additive);
}

bool World::OpenSceneFromJson(const std::string& name, std::string_view json, bool additive) {
    MakeCurrent();
    std::vector<std::unique_ptr<SceneObject>> fresh;
    std::string error;
    // The new objects stay in fresh, outside objects_, so the sweep of the old scene below cannot
    // touch them.
    if (!SceneLoader::Build(*this, name, json, fresh, error)) {
        // The old scene stays: a broken file must not leave the player in an empty world.
        lastSceneError_ = error;
        Log::Error(error);
        return false;
    }
    if (!additive) {
        // Every object that does not survive loads goes, with its timed calls and routines.
        for (const auto& o : objects_) {
            // Destroy only queues here, which keeps objects_ unchanged during the loop; children
            // go with their roots.
            if (o->sceneId_ != -1 && !o->transform_.parent()) Destroy(o.get());
        }
        FlushDestroys();
        // Emptied before NewSceneId appends, so the new scene comes to the front and is the active
        // one. An additive load goes to the back instead.
        std::erase_if(scenes_, [](const SceneInfo&) { return true; });
        time_.timeSinceLevelLoad = 0;
    }
    int id = NewSceneId(name);
    Adopt(std::move(fresh), id);
    sceneLoadedThisFrame_ = true;
    lastSceneError_.clear();
    Log::Info("scene loaded: " + name);
    // A copy, because a listener may add another. They run after Awake and OnEnable of the new
    // objects but before their Start.
    auto listeners = sceneListeners_;
    for (auto& [lid, fn] : listeners) fn(name);
    return true;
}

void World::FlushSceneLoads() {
    // Awake handlers and listeners may ask for more loads; those run in this same flush, in the
    // order asked.
    while (!pendingLoads_.empty()) {
        auto loads = std::move(pendingLoads_);
        pendingLoads_.clear();
        for (auto& load : loads) {
            if (load.unload) {
                auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                       [&](const SceneInfo& s) { return s.name == load.name; });
                if (it == scenes_.end()) continue;
                // The id is kept because FlushDestroys runs OnDestroy handlers, which may change
                // scenes_ and leave the iterator stale.
                int id = it->id;
                for (const auto& o : objects_) {
                    if (o->sceneId_ == id && !o->transform_.parent()) Destroy(o.get());
                }
                FlushDestroys();
                scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(),
                                           [&](const SceneInfo& s) { return s.id == id; }));
                continue;
            }
            OpenSceneNow(load.name, load.additive);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Application events

void World::SendApplicationEvent(const std::function<void(Component&)>& send) {
    // A copy, as a handler may create components that append to appList_. No Start is required: a
    // component hears these events from its Awake on, while enabled and active.
    auto list = appList_;
    for (auto& entry : list) {
        if (entry.life.expired()) continue;
        Component& c = *entry.component;
        if (c.enabled_ && c.owner_->liveInTree_ && !c.destroyQueued_) send(c);
    }
    std::erase_if(appList_, [](const Ticked& t) { return t.life.expired(); });
}

void World::ApplicationPause(bool paused) {
    MakeCurrent();
    SendApplicationEvent([paused](Component& c) { c.OnAppPause(paused); });
    // Asked for after the handlers, so what they write to the store is part of the commit.
    // Resuming asks for none.
    if (paused && storeSteps_.requestCommit) storeSteps_.requestCommit();
}

void World::ApplicationFocus(bool focused) {
    MakeCurrent();
    SendApplicationEvent([focused](Component& c) { c.OnAppFocus(focused); });
    if (!focused && storeSteps_.requestCommit) storeSteps_.requestCommit();
}

void World::ApplicationQuit() {
    MakeCurrent();
    SendApplicationEvent([](Component& c) { c.OnAppQuit(); });
    // Waits for the store here, since no further frame is sure to come and commit it.
    if (storeSteps_.commitAndWait) storeSteps_.commitAndWait();
}

}  // namespace bt
