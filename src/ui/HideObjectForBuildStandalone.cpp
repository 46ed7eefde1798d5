/*
 * Switches its object off at creation when the platform is not mobile; on mobile it leaves the
 * object's state as it was.
 */
#include "ui/HideObjectForBuildStandalone.h"

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Application.h"

namespace bt {

void HideObjectForBuildStandalone::Awake() {
    if (!Application::IsMobilePlatform()) sceneObject().SetLive(false);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<HideObjectForBuildStandalone>("HideObjectForBuildStandalone").Register();
}  // namespace

}  // namespace bt
