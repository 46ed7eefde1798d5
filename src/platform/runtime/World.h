#pragma once
// The world: every live object, the clocks, the Scheduler of timed calls and routines, scene
// loading, and the frame itself. One world is current at a time; gameplay reaches it through
// the static facades (Time, SaveStore, SceneSwitcher) and through its components.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/ComponentIndex.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/Time.h"

namespace bt {

class PrefsStore;

struct SceneInfo {
    int id = 0;
    std::string name;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    [[nodiscard]] static World& Current();
    [[nodiscard]] static World* TryCurrent() noexcept;
    void MakeCurrent() noexcept;

    // --- the frame: input hooks, fixed steps, update, routines, timed calls, late update,
    //     end of frame, destroys, scene loads, store commit
    void Step(float unscaledDt);
    [[nodiscard]] TimeState& time() noexcept { return time_; }
    [[nodiscard]] const TimeState& time() const noexcept { return time_; }

    // --- hooks for platform layers (input before the frame, physics after each FixedUpdate)
    using Hook = std::function<void()>;
    int AddFrameStartHook(Hook hook);
    int AddFixedStepHook(Hook hook);  // runs the physics step and delivers its events
    int AddFrameEndHook(Hook hook);   // after destroys and scene loads, before the store commit
    void RemoveHook(int id);

    // --- per-world services of the platform layers (physics world, input state, tweens, ...):
    //     made on first use with `T(World&)`, destroyed after every object
    template <class T>
    T& Service();
    template <class T>
    [[nodiscard]] T* FindService() const;

    // --- the store the frame commits. The store sits above runtime/: the world knows it by
    //     name only and commits through the steps SetStore takes from it (where it is known).
    template <class Store>
    void SetStore(Store* store);
    [[nodiscard]] PrefsStore* store() const noexcept { return store_; }
    // The store gameplay reads: the one set, else an in-memory one made on first use (tests).
    template <class Store = PrefsStore>
    [[nodiscard]] Store& Prefs();

    // --- objects
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // Takes objects built outside the world (a prefab file) into play, under `parent`; returns
    // the first root.
    SceneObject* AdoptObjects(std::vector<std::unique_ptr<SceneObject>> objects,
                              Transform* parent = nullptr);
    void Destroy(SceneObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    void KeepAcrossScenes(SceneObject* object);
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& objects() const noexcept {
        return objects_;
    }
    [[nodiscard]] SceneObject* Find(std::string_view name) const;        // active objects only
    [[nodiscard]] SceneObject* FindByPath(std::string_view path) const;  // "Root/Child", any state
    template <class T>
    [[nodiscard]] T* FindFirst(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindAll(bool includeInactive = false) const;
    [[nodiscard]] std::vector<Component*> ComponentsOfType(std::string_view typeName) const;
    // What FindAll finds, in its order, from a list the world keeps per type: no search and no
    // allocation once the list is made (on the first ask). Not while components come or go.
    template <class T>
    [[nodiscard]] ComponentIndex::Range<T> ComponentsOfType(bool includeInactive = false) const {
        return componentIndex_.Of<T>(objects_, includeInactive);
    }

    // --- scenes (files under assets/scenes; a load runs at the end of the frame)
    void OpenScene(std::string name, bool additive = false);
    bool OpenSceneNow(const std::string& name, bool additive = false);
    bool OpenSceneFromJson(const std::string& name, std::string_view json, bool additive = false);
    void UnloadScene(std::string_view name);  // at the end of the frame
    [[nodiscard]] const std::vector<SceneInfo>& scenes() const noexcept { return scenes_; }
    [[nodiscard]] std::string activeSceneName() const;
    [[nodiscard]] bool IsSceneLoaded(std::string_view name) const;
    [[nodiscard]] bool HasPendingSceneLoad() const noexcept { return !pendingLoads_.empty(); }
    [[nodiscard]] const std::string& lastSceneError() const noexcept { return lastSceneError_; }
    int AddSceneLoadedListener(std::function<void(const std::string&)> listener);

    // --- application events, sent to every component that listens
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    void ApplicationQuit();

    // --- timed calls and routines (Component's helpers reach them here)
    [[nodiscard]] Scheduler& scheduler() noexcept { return scheduler_; }
    [[nodiscard]] const Scheduler& scheduler() const noexcept { return scheduler_; }

    // --- lifecycle (SceneObject and Component forward here)
    void OnObjectActivated(SceneObject& object);
    void OnObjectDeactivated(SceneObject& object);
    void OnComponentAdded(Component& component);
    void OnComponentEnabledChanged(Component& component);

  private:
    friend class SceneLoader;
    struct Phase;

    void RunPendingStarts();
    void RunFixedSteps();
    void RunPhase(std::uint32_t hook, void (Component::*method)());
    void FlushDestroys();
    void FlushSceneLoads();
    void DestroyNow(SceneObject& object);
    void Adopt(std::vector<std::unique_ptr<SceneObject>> fresh, int sceneId);
    void AwakeAndEnable(SceneObject& object);
    void WakeComponent(Component& component);  // awake, enable and queue its start as due
    void SendApplicationEvent(const std::function<void(Component&)>& send);
    [[nodiscard]] bool Ticks(const Component& c) const noexcept;
    int NewSceneId(const std::string& name);

    // Keyed by one address per type: comparing type names costs a string compare per miss.
    template <class T>
    static constexpr char kServiceKey = 0;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;
    TimeState time_;
    double fixedAccumulator_ = 0;
    PrefsStore* store_ = nullptr;
    struct StoreSteps {
        std::function<void(double unscaledDt, bool sceneLoaded)> endFrame;  // the frame's last
        std::function<void()> requestCommit;  // at this frame's end (pause, focus loss)
        std::function<void()> commitAndWait;  // quit: hand everything over and wait
    };
    StoreSteps storeSteps_;
    std::shared_ptr<void> ownedStore_;  // the in-memory store Prefs() made
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::uint64_t nextJoinOrder_ = 1;
    mutable ComponentIndex componentIndex_;  // made as it is asked, so asking is const
    std::vector<SceneInfo> scenes_;
    int nextSceneId_ = 1;

    struct HookEntry {
        int id;
        Hook hook;
    };
    // Shared, so a hook that adds a hook (a service made on first use) cannot pull the running
    // one out from under itself when the list grows.
    using HookList = std::vector<std::shared_ptr<HookEntry>>;
    HookList frameStartHooks_, fixedStepHooks_, frameEndHooks_;
    static void RunHooks(const HookList& list);
    int nextHookId_ = 1;

    struct Ticked {
        Component* component;
        WeakLife life;
    };
    std::vector<Ticked> updateList_, fixedList_, lateList_, appList_, startList_;
    std::vector<Ticked> startScratch_;  // RunPendingStarts' list, kept for its buffer

    Scheduler scheduler_;  // reads time_, declared above it

    struct DelayedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    struct PendingLoad {
        std::string name;
        bool additive;
        bool unload;
    };
    std::vector<PendingLoad> pendingLoads_;
    bool sceneLoadedThisFrame_ = false;
    std::string lastSceneError_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneListeners_;
};

template <class Store>
void World::SetStore(Store* store) {
    store_ = store;
    storeSteps_ = {};
    if (!store) return;
    storeSteps_.endFrame = [store](double unscaledDt, bool sceneLoaded) {
        if (sceneLoaded) store->RequestCommit();
        store->EndFrame(unscaledDt);
    };
    storeSteps_.requestCommit = [store] { store->RequestCommit(); };
    storeSteps_.commitAndWait = [store] {
        store->CommitNow();
        store->Flush();
    };
}

template <class Store>
Store& World::Prefs() {
    if (!store_) {
        std::shared_ptr<Store> owned(Store::InMemory());
        SetStore(owned.get());
        ownedStore_ = std::move(owned);
    }
    return *static_cast<Store*>(store_);
}

template <class T>
T& World::Service() {
    if (T* found = FindService<T>()) return *found;
    auto made = std::make_shared<T>(*this);
    T* raw = made.get();
    services_.emplace_back(&kServiceKey<T>, std::move(made));
    return *raw;
}

template <class T>
T* World::FindService() const {
    for (const auto& [key, ptr] : services_) {
        if (key == &kServiceKey<T>) return static_cast<T*>(ptr.get());
    }
    return nullptr;
}

template <class T>
T* World::FindFirst(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (!includeInactive && !o->liveInTree()) continue;
        if (o->destroyQueued_ || o->IsInTemplate()) continue;
        if (T* c = o->FindComponent<T>()) {
            if (includeInactive || c->enabled()) return c;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!includeInactive && !o->liveInTree()) continue;
        if (o->destroyQueued_ || o->IsInTemplate()) continue;
        for (T* c : o->FindComponents<T>()) {
            if (includeInactive || c->enabled()) out.push_back(c);
        }
    }
    return out;
}

// --- free functions on the current world, for short calls
inline SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline void Destroy(SceneObject* object, float delay = 0) {
    World::Current().Destroy(object, delay);
}
inline void Destroy(Component* component) {
    World::Current().Destroy(component);
}
inline void KeepAcrossScenes(SceneObject* object) {
    World::Current().KeepAcrossScenes(object);
}

}  // namespace bt
