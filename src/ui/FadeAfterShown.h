#pragma once
// A label that says something for a moment: each time it is shown or its text changes it
// stays for `holdSeconds`, fades out over `fadeSeconds` and hides itself (a gain like "$175+"
// is news, not a fixture of the screen).

#include <string>

#include "platform/runtime/Component.h"

namespace bt {

class Graphic;
class Text;

class FadeAfterShown : public Component {
  public:
    // --- scene-file fields
    float holdSeconds = 2;     // fully shown
    float fadeSeconds = 0.5f;  // then fading

    // --- lifecycle
    void OnEnable() override;
    void Update() override;

  private:
    void Restart();
    Graphic* graphic_ = nullptr;  // on the same object
    const Text* text_ = nullptr;  // the same, when it is a label
    std::string shownText_;       // what the label said when the hold began
    float age_ = 0;               // game seconds since then
    float alpha_ = 1;             // the label's own opacity, given back when it hides
};

}  // namespace bt
