#include "economy/ClickPerSecond.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

void ClickPerSecond::Awake() { Instance = this; }

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<ClickPerSecond>("ClickPerSecond")
        .Field("tapsPerSecondRangeChangeSpeed", &ClickPerSecond::tapsPerSecondRangeChangeSpeed)
        .Property("TapsPerSecondRange", [](const ClickPerSecond&) { return ClickPerSecond::TapsPerSecondRange; })
        .Property("TapsPerSecondRangeForCar",
                  [](const ClickPerSecond&) { return ClickPerSecond::TapsPerSecondRangeForCar; })
        .Property("TapsPerSecondRangeForEnvironment",
                  [](const ClickPerSecond&) { return ClickPerSecond::TapsPerSecondRangeForEnvironment; })
        .Register();
}  // namespace

}  // namespace bt
