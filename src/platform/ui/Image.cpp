/*
 * Keeps the shown fill of an image within 0 to 1. The setter limits what it stores, and ShownFill
 * limits again on reading, because the public, reflected field can be written without the setter.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace bt {

void Image::SetFillAmount(float amount) {
    // std::clamp would return NaN unchanged, hence the test first; infinity also becomes 0, not 1.
    fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

float Image::ShownFill() const noexcept {
    // Other types show whole: Sliced with fillAmount 0.3 gives 1.
    if (type != Type::Filled) return 1;
    return std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.f, 1.f) : 0.f;
}

namespace {
// A named object, because AddFields takes a non-const reference.
Reflect<Image> reflectImage("Image");
[[maybe_unused]] const bool kRegistered = Graphic::AddFields(reflectImage)
                                              .Field("sprite", &Image::sprite)
                                              .Field("type", &Image::type)
                                              .Field("fillMethod", &Image::fillMethod)
                                              .Field("fillOrigin", &Image::fillOrigin)
                                              .Field("fillAmount", &Image::fillAmount)
                                              .Field("fillClockwise", &Image::fillClockwise)
                                              .Field("preserveAspect", &Image::preserveAspect)
                                              .Method("SetFillAmount", &Image::SetFillAmount)
                                              .Register();
}  // namespace
}  // namespace bt
