#pragma once
// Components whose colour a scene-made tween may animate (images, labels, renderers). Each
// widget or renderer type registers itself once, in its own .cpp, so the tween layer needs none
// of their headers:
//
//   [[maybe_unused]] const bool kColorTarget = TweenColorTargets::Add<Image>(
//       [](Image& i) { return i.color; }, [](Image& i, Color c) { i.color = c; });

#include <functional>
#include <typeindex>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class SceneObject;

struct ColorAccess {
    std::function<Color(Component&)> get;
    std::function<void(Component&, Color)> set;
};

class TweenColorTargets {
  public:
    template <class T>
    static bool Add(std::function<Color(T&)> get, std::function<void(T&, Color)> set) {
        Add(typeid(T), ColorAccess{[get](Component& c) { return get(static_cast<T&>(c)); },
                                   [set](Component& c, Color v) { set(static_cast<T&>(c), v); }});
        return true;
    }
    static void Add(std::type_index type, ColorAccess access);

    // The first component of the object with a registered colour, and how to reach it.
    [[nodiscard]] static Component* Find(const SceneObject& object, const ColorAccess** access);
};

}  // namespace bt
