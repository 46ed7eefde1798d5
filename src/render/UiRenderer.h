#pragma once
// Draws the interface of a world: the screen canvases by sorting order over the 3D view, and
// the world-space canvases inside it (labels in the scene). Widgets are drawn in hierarchy
// order; a pressable widget's graphic takes its state's tint (normal, pressed, disabled).

#include <unordered_map>

#include "platform/runtime/Math.h"
#include "platform/ui/RectLayout.h"
#include "render/TextCache.h"

namespace bt {

class World;
class GameObject;
class Graphic;
class Image;
class Text;
class QuadBatch;
class TextureCache;

class UiRenderer {
  public:
    UiRenderer(QuadBatch& batch, TextureCache& textures, TextCache& text);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Once a frame, before drawing: the pressable widgets' tints.
    void BeginFrame(World& world);
    // pixelsPerUnit: framebuffer pixels per logical pixel (0.5 at 540 x 960).
    void DrawScreenCanvases(World& world, float pixelsPerUnit);
    // viewportHeight: framebuffer pixels of the view, to rasterise labels at their shown size.
    void DrawWorldCanvases(World& world, const glm::mat4& viewProjection, float viewportHeight);

    // --- primitives for overlays, in logical screen pixels (call between Begin/End of the
    //     batch with the screen projection)
    [[nodiscard]] static glm::mat4 ScreenProjection();
    void FillRect(const Rect& rect, Color color);
    void FillDisc(Vector2 centre, float radius, Color color);
    // Returns the drawn extent of the label. `scale` (a widget's scale, a pop tween) enlarges
    // the rasterised label instead of rasterising it anew at every size.
    Rect DrawLabel(const std::string& text, const Rect& area, float fontSize, int alignment,
                   Color color, float pixelsPerUnit, float scale = 1, bool wrap = true);

  private:
    void DrawTree(const GameObject& object, const RectLayout::Frame& frame, float alpha,
                  float pixelsPerUnit);
    void DrawImage(const Image& image, const Rect& rect, Color color);
    [[nodiscard]] Color TintOf(const Graphic& graphic) const;

    QuadBatch& batch_;
    TextureCache& textures_;
    TextCache& text_;
    std::unordered_map<const Graphic*, Color> tints_;
    std::unordered_map<const Text*, Rect> drawnText_;  // this frame, for the input caret
    double clock_ = 0;
};

}  // namespace bt
