#pragma once
// One row of the drift ranking: name and score.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Text;
struct WidgetRect;

class DriftRatingPlayerUI : public Component {
  public:
    // --- scene-file fields
    Ref<Text> PlayerNameText;
    Ref<Text> ScoreText;

    void UpdateData(const std::string& playerName, int score);
    [[nodiscard]] WidgetRect* Rect() const;  // for the list's layout
};

}  // namespace bt
