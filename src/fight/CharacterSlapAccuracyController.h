#pragma once
// A fighter's accuracy and the sweep time of its power bar: the more accurate, the slower (and
// easier) the sweep.

#include "platform/runtime/Component.h"

namespace bt {

class CharacterSlapAccuracyController : public Component {
  public:
    // --- scene-file fields
    bool isPlayerStats = false;        // PlayerAccuracyValue when set, else AiAccuracyValue
    float minimumAccuracyTime = 0.6f;  // seconds per sweep at accuracy 0
    float maximumAccuracyTime = 1.6f;  // at accuracy 100

    // --- state
    float _currentAccuracyPercent = 0;  // the stat / 100, set on the first frame

    // Seconds for one sweep from end to end.
    [[nodiscard]] float CurrentAccuracy() const;

    void Start() override;
};

}  // namespace bt
