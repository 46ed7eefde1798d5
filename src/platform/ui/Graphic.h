#pragma once
// Base of the drawn widgets (Text, Image): a colour, and whether the pointer can hit it.
// Hidden by disabling the component or deactivating its object.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // false: the pointer passes through to what lies behind

    // Registers the fields every graphic has on a derived type's reflection.
    template <class T>
    static Reflect<T>& AddFields(Reflect<T>& r) {
        return r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace bt
