#pragma once
// The best-results window: total score, best score with its car, best race time and the
// distance driven, read from the player profile each time it opens.

#include <string>

#include "platform/runtime/Ref.h"
#include "platform/store/SavedValue.h"
#include "ui/WindowWithShowHideAnimators.h"

namespace bt {

class Text;

class BestResultsUI : public WindowWithShowHideAnimators {
  public:
    static constexpr SavedString kBestScoreCar{"RaceBestScoreCar", ""};  // the best run's car

    // --- scene-file fields
    Ref<Text> BestTotalScoreText;
    Ref<Text> BestScoreText;
    Ref<Text> BestRaceTimeText;
    Ref<Text> TotalDistanceText;

    void Open() override;

    // Race times as the kit's results show them: "mm:ss.cc".
};

}  // namespace bt
