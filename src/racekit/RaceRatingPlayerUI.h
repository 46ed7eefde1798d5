#pragma once
// One row of the race ranking: name, place and (when the row has a label for it) time.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Text;
struct WidgetRect;

class RaceRatingPlayerUI : public Component {
  public:
    // --- scene-file fields
    Ref<Text> PlayerNameText;
    Ref<Text> PositionText;
    Ref<Text> TimeText;  // optional

    void UpdateData(const std::string& playerName, int position, const std::string& time);
    [[nodiscard]] WidgetRect* Rect() const;  // for the list's layout
};

}  // namespace bt
