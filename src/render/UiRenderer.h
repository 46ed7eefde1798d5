#pragma once
// Draws the interface of a world: the screen canvases by sorting order over the 3D view, and
// the world-space canvases inside it (labels in the scene). Widgets are drawn in hierarchy
// order; a pressable widget's graphic takes its state's tint (normal, pressed, disabled) and a
// held one shrinks a little. Plain panels and buttons are drawn with rounded corners over a soft
// shadow; widgets turned about z are drawn turned; world-space canvases face the camera;
// numbers count up to a label's new value (the label's text holds that value at once).

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/ui/RectLayout.h"
#include "render/TextCache.h"
#include "render/UiShapes.h"

namespace bt {

class World;
class SceneObject;
class Graphic;
class Image;
class Text;
class Canvas;
class QuadBatch;
class TextureCache;
class FigurePortrait;

class UiRenderer {
  public:
    UiRenderer(QuadBatch& batch, TextureCache& textures, TextCache& text);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Once a frame, before drawing: the pressable widgets' tints.
    void BeginFrame(World& world);
    // pixelsPerUnit: framebuffer pixels per logical pixel (0.5 at 540 x 960).
    void DrawScreenCanvases(World& world, float pixelsPerUnit);
    // viewportHeight: framebuffer pixels of the view, to rasterise labels at their shown size;
    // cameraRotation: the canvases are turned to it.
    void DrawWorldCanvases(World& world, const glm::mat4& viewProjection, float viewportHeight,
                           const Quaternion& cameraRotation);

    // Draws a portrait's figure into a rectangle of the logical screen (the frame sets it).
    using FigureDrawer = std::function<void(const FigurePortrait&, const Rect&)>;
    void SetFigureDrawer(FigureDrawer drawer) { figureDrawer_ = std::move(drawer); }

    // The text a label shows this frame: its own, or the number on its way to it.
    [[nodiscard]] const std::string& ShownText(const Text& label);
    // The number in a text and what stands around it; false when there is none (or it is
    // ambiguous, like "1,234.5").
    struct Number {
        std::string prefix, suffix;
        double value = 0;
        int decimals = 0;
        char separator = '.';
    };
    [[nodiscard]] static bool ParseNumber(const std::string& text, Number& out);
    static constexpr float kSmallestFont = 28;  // logical pixels
    static constexpr double kCountSeconds = 0.45;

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
    void DrawTree(const SceneObject& object, const RectLayout::Frame& frame, float alpha,
                  float pixelsPerUnit, const glm::mat4& place);
    void DrawImage(const Image& image, const Rect& rect, Color color);
    // Nine pieces of a shape texture: the corners keep `radius`, the middle stretches.
    void NineSlice(const Rect& rect, GLuint texture, Vector4 color, float radius);
    [[nodiscard]] Color TintOf(const Graphic& graphic) const;

    QuadBatch& batch_;
    TextureCache& textures_;
    TextCache& text_;
    // This frame's; lists rather than maps, so a frame frees and makes no entries.
    struct Tint {
        const Graphic* graphic;
        int order;  // of setting
        Color color;
    };
    std::vector<Tint> tints_;                              // by graphic, then order
    std::vector<std::pair<const Text*, Rect>> drawnText_;  // for the input caret
    std::vector<const SceneObject*> pressed_;              // held buttons, drawn smaller
    struct Counting {
        std::string target;  // the label's text
        std::string shown;
        Number from, to;
        double start = -1;
        bool counting = false;
    };
    std::unordered_map<const Text*, Counting> counting_;
    std::vector<std::pair<float, Canvas*>> worldCanvases_;  // by depth, far first
    std::vector<Canvas*> screenCanvases_;                   // by sorting order
    std::string stripped_;                                  // a label's text without markup
    UiShapes shapes_;
    bool worldPass_ = false;
    FigureDrawer figureDrawer_;
    // World labels draw their plates first, then all their text: two draws for all of them
    // instead of two for each (they never overlap the way panels on a screen do).
    enum class Only { All, Images, Labels };
    Only only_ = Only::All;
    double clock_ = 0;
};

}  // namespace bt
