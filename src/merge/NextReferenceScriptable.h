#pragma once
// Names the template of the next level of a part; one per level that has a successor. It lives
// on an asset object of the scene, outside play.

#include "platform/runtime/Component.h"

namespace bt {

class NextReferenceScriptable : public Component {
  public:
    Ref<SceneObject> nextUpgrade;  // template of the next level of the same category
};

}  // namespace bt
