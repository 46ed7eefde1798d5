#pragma once
// One row of the drift ranking: name and score.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Text;
struct RectTransform;

class DriftRatingPlayerUI : public Component {
  public:
    // --- editor
    Ref<Text> PlayerNameText;
    Ref<Text> ScoreText;

    void UpdateData(const std::string& playerName, int score);
    [[nodiscard]] RectTransform* Rect() const;  // for the list's layout
};

}  // namespace bt
