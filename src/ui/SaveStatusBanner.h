#pragma once
// Tells the player, on every screen, when the game's progress is not reaching its save: a
// banner that stays while it cannot save, and a notice, shown once per file, naming where a
// damaged or replaced save was kept. Keep it on a holder object that is always active; the
// banner and the notice are its children, switched on and off. The notice's button calls
// DismissNotice.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/store/SaveState.h"

namespace bt {

class SceneObject;
class Text;

class SaveStatusBanner : public Component {
  public:
    // --- scene-file fields
    Ref<SceneObject> Banner;
    Ref<Text> BannerText;
    Ref<SceneObject> Notice;
    Ref<Text> NoticeText;

    void DismissNotice();

    // The player's words for a state (empty while saving) and for a file moved aside.
    [[nodiscard]] static std::string BannerWords(const SaveStatus& status);
    [[nodiscard]] static std::string NoticeWords(const std::string& movedTo);

    void Awake() override;
    void Update() override;

  private:
    void Show(const SaveStatus& status);

    std::uint64_t seenVersion_ = ~std::uint64_t{0};
    // Notices already dismissed, across scenes: each file moved aside is told about once.
    static std::size_t dismissed_;
};

}  // namespace bt
