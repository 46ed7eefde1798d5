#pragma once
// Base of the full-screen menu windows that WindowsController stacks. The callbacks are wired
// by code (the pause menu listens to its window going away).

#include <functional>

#include "platform/runtime/Component.h"

namespace bt {

class Window : public Component {
  public:
    // --- callbacks, each may be empty
    std::function<void()> OnEnableAction;    // the window's object became active
    std::function<void()> OnDisableAction;   // the window's object became inactive
    std::function<void()> CustomBackAction;  // set: a back request runs it instead

    // --- showing (the creation hook is Awake)
    virtual void Open() = 0;
    virtual void Close() = 0;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bt
