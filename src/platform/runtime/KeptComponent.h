#pragma once
// A component of an object, found once and kept for code that asks for the same one every
// step (a car's body, its route tracker). The handle is weak: once the kept component is gone
// or going, or another object is asked about, it is looked for again, so it always answers
// what FindComponent would.

#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"

namespace bt {

template <class T>
class KeptComponent {
  public:
    T* Of(const SceneObject& object) {
        T* kept = kept_.Get();
        if (kept == nullptr || kept->IsDestroyQueued() || &kept->sceneObject() != &object) {
            kept = object.FindComponent<T>();
            kept_.Reset(kept);
        }
        return kept;
    }

  private:
    Ref<T> kept_;
};

}  // namespace bt
