#pragma once
// The nickname prompt: shown by itself on a first start (no nickname stored yet), filled with
// the generated "Player N"; apply stores the typed name, cancel keeps the generated one. Either
// way the prompt does not come back by itself.

#include "platform/runtime/Ref.h"
#include "ui/Singleton.h"

namespace bt {

class Button;
class InputField;

class ChangeNickName : public Singleton<ChangeNickName> {
  public:
    // --- scene-file fields
    Ref<SceneObject> Holder;  // the prompt's panel
    Ref<Button> ApplyButton;
    Ref<Button> CancelButton;
    Ref<bt::InputField> InputField;

    void Show();
    void Apply();
    void Cancel();

  protected:
    void AwakeSingleton() override;
};

}  // namespace bt
