#pragma once
// The version label of the menus: "Demo version: 1.2".

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Text;

class VersionText : public Component {
  public:
    Ref<Text> m_VersionText;

    void Start() override;
};

}  // namespace bt
