#pragma once
// Base of the components that must exist once: the first one created registers itself (and
// survives scene loads when asked to); every later one removes itself at once.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/World.h"

namespace bt {

template <class T>
class Singleton : public Component {
  public:
    // --- scene-file fields
    bool dontDestroyOnLoad = false;

    // --- the registered instance (null once it is destroyed)
    static inline Ref<T> instance;
    [[nodiscard]] static T* Instance() { return instance.Get(); }

    void Awake() override {
        if (T* existing = instance.Get(); existing && existing != this) {
            world().Destroy(this);
            return;
        }
        instance = static_cast<T*>(this);
        if (dontDestroyOnLoad) world().KeepAcrossScenes(&sceneObject());
        AwakeSingleton();
    }

  protected:
    // The derived type's own creation step; runs only for the registered instance.
    virtual void AwakeSingleton() = 0;
};

}  // namespace bt
