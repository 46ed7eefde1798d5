#pragma once
// The racing kit's money in the car race menus, as "$1500". Shown only while a window is
// stacked over the main menu. Put it on a parent of the label: the label's object is the one
// switched on and off (a label on the same object is hidden by disabling the Text instead).

#include "platform/runtime/Component.h"
#include "platform/signal/SignalConnection.h"
#include "platform/ui/Text.h"

namespace bt {

class TotalMoney : public Component {
  public:
    // --- scene-file fields
    Ref<Text> TotalMoneyText;

    void SetMoney(int money);

    // --- lifecycle
    void Awake() override;
    void Update() override;

  private:
    SignalConnection moneyChanged_;
};

}  // namespace bt
