/*
 * Relays activation changes to the optional callbacks; calling an empty std::function would throw.
 */
#include "ui/Window.h"

namespace bt {

void Window::OnEnable() {
    if (OnEnableAction) OnEnableAction();
}

void Window::OnDisable() {
    if (OnDisableAction) OnDisableAction();
}

}  // namespace bt
