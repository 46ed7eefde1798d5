#pragma once
// Feedback where the finger taps for income: a small "+$" number of what the tap earns rises
// and fades from the tap point, over a short burst of sparks. Labels and emitters come from
// pools set in the scene and are reused in turn, so a tap allocates nothing.

#include <array>
#include <vector>

#include <string>
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class ParticleSystem;
class Text;

class TapBurst : public Component {
  public:
    static constexpr size_t kMaxLabels = 8;

    // --- scene-file fields
    std::vector<Ref<Text>> labels;            // "+$" numbers, anchored bottom left on a canvas
    std::vector<Ref<ParticleSystem>> bursts;  // the sparks
    int sparks = 6;                           // per tap
    float labelSeconds = 0.55f;               // a number's rise and fade
    float labelRise = 220;                    // logical pixels over that time
    float labelGap = 0.18f;   // seconds at least between two numbers: fast taps still spark
    float burstDistance = 6;  // from the camera, along the tap's ray

    // What one tap earns: it lifts the income intensity by 1 / maxTaps for a second, fading
    // (half a second's worth), at the base rate and its boost; past the meter's top the taps
    // share its whole bonus. 0 while AUTO TAP holds the meter.
    [[nodiscard]] static double TapWorth();
    // "+$0.42" under ten dollars, then the wallet's own short form ("+$12", "+$1.50 K").
    [[nodiscard]] static std::string WorthCaption(double worth);

    // --- lifecycle
    void Start() override;
    void Update() override;

  private:
    void Tap(Vector2 at);
    struct Rising {
        float age = -1;  // seconds since its tap; negative when the label is free
        Vector2 at{0, 0};
        float alpha = 1;  // the label's own opacity
    };
    std::array<Rising, kMaxLabels> rising_{};
    size_t nextLabel_ = 0, nextBurst_ = 0;
    float sinceLabel_ = 1e9f;                    // game seconds since the last number rose
    const std::string& WorthText(double worth);  // made again only when the worth changed
    double worth_ = -1;
    std::string worthText_;
};

}  // namespace bt
