#pragma once
// Scene loading for gameplay: loads run at the end of the frame that asks for them.

#include <string>
#include <string_view>

namespace bt::SceneSwitcher {

void OpenScene(std::string_view name);
void OpenSceneAdditive(std::string_view name);
void UnloadScene(std::string_view name);
[[nodiscard]] std::string ActiveSceneName();
[[nodiscard]] bool IsLoaded(std::string_view name);

}  // namespace bt::SceneSwitcher
