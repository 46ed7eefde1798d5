/*
 * Writes a player's name and score into one ranking row and hands out the row's rectangle for
 * placing it; a text that is not set is skipped, so a row may show just one of the two.
 */
#include "racekit/DriftRatingPlayerUI.h"

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace bt {

void DriftRatingPlayerUI::UpdateData(const std::string& playerName, int score) {
    if (Text* t = PlayerNameText.Get()) t->SetText(playerName);
    if (Text* t = ScoreText.Get()) t->SetText(std::to_string(score));
}

WidgetRect* DriftRatingPlayerUI::Rect() const {
    return sceneObject().widgetRect();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<DriftRatingPlayerUI>("DriftRatingPlayerUI")
        .Field("PlayerNameText", &DriftRatingPlayerUI::PlayerNameText)
        .Field("ScoreText", &DriftRatingPlayerUI::ScoreText)
        .Register();
}  // namespace

}  // namespace bt
