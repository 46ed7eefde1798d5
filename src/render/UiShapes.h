#pragma once
// The interface's drawn shapes, made once into small textures: a rounded panel and its soft
// shadow (both drawn in nine pieces so the corners keep their size on any panel), and a pointing
// hand whose fingertip is the point it shows.

#include <epoxy/gl.h>

#include <string_view>
#include <vector>

namespace bt {

class UiShapes {
  public:
    enum Shape { kPanel, kShadow, kHand, kCount };

    UiShapes() = default;
    ~UiShapes();
    UiShapes(const UiShapes&) = delete;
    UiShapes& operator=(const UiShapes&) = delete;

    [[nodiscard]] GLuint Get(Shape shape);
    // RGBA8 pixels of a shape (size x size), for tests and for Get.
    [[nodiscard]] static std::vector<unsigned char> Pixels(Shape shape, int size);

    // Where the hand's fingertip is on its texture, 0..1 from the bottom left.
    static constexpr float kFingertipU = 0.3f, kFingertipV = 0.97f;
    // The corner radius of the panel and shadow textures, as a share of their size.
    static constexpr float kCornerShare = 0.5f;

  private:
    GLuint textures_[kCount] = {};
};

}  // namespace bt
