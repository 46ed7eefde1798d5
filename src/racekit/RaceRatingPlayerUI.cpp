/*
 * Copies the values it is given into whichever of its three labels are set, and hands out the
 * row's rectangle so that a list can lay the rows out.
 */
#include "racekit/RaceRatingPlayerUI.h"

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace bt {

// position is printed as given, with no shift from a zero-based index, so the caller passes the
// number to be read. A label that is not set is skipped and the others are still written.
void RaceRatingPlayerUI::UpdateData(const std::string& playerName, int position,
                                    const std::string& time) {
    if (Text* t = PlayerNameText.Get()) t->SetText(playerName);
    if (Text* t = PositionText.Get()) t->SetText(std::to_string(position));
    if (Text* t = TimeText.Get()) t->SetText(time);
}

WidgetRect* RaceRatingPlayerUI::Rect() const {
    return sceneObject().widgetRect();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<RaceRatingPlayerUI>("RaceRatingPlayerUI")
        .Field("PlayerNameText", &RaceRatingPlayerUI::PlayerNameText)
        .Field("PositionText", &RaceRatingPlayerUI::PositionText)
        .Field("TimeText", &RaceRatingPlayerUI::TimeText)
        .Register();
}  // namespace

}  // namespace bt
