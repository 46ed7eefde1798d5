#pragma once
// Textured, tinted triangles gathered on the CPU and drawn in as few calls as the textures
// allow: the interface, line renderers, particles and labels in the scene all go through one.
// A draw binds up to kUnits textures, each vertex naming its own. A shape joins the last draw
// holding its texture when nothing gathered after that draw overlaps it on screen, or else the
// last draw while it has a unit free; so a list of buttons (panel, icon, caption, the next
// panel...) is one draw, not three a button, and looks the same: only shapes that overlap keep
// their order. Every draw whose textures change costs the driver a whole new block of state.

#include <epoxy/gl.h>

#include <vector>

#include "platform/runtime/Math.h"
#include "render/FrameStream.h"
#include "render/GlProgram.h"

namespace bt {

struct BatchVertex {
    Vector3 position;
    Vector2 uv;
    Vector4 color;
    float unit = 0;  // of the draw's textures; set by the batch
};

class QuadBatch {
  public:
    static constexpr int kUnits = 4;

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts a run under a view-projection; `white` is the texture of untextured quads.
    void Begin(const glm::mat4& viewProjection, GLuint white);
    // Corners counter-clockwise from the lower left; uv likewise.
    void Quad(const Vector3 corners[4], GLuint texture, Vector4 color,
              Vector4 uvRect = {0, 0, 1, 1});
    void Rect(const bt::Rect& rect, GLuint texture, Vector4 color, Vector4 uvRect = {0, 0, 1, 1},
              float z = 0);
    void Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, GLuint texture);
    // Places the following vertices through a model matrix on the CPU (so differently placed
    // quads still share one draw).
    void SetTransform(const glm::mat4& model) {
        model_ = model;
        transformed_ = true;
    }
    void ClearTransform() { transformed_ = false; }
    void Flush();  // draws what is gathered
    void End() { Flush(); }
    void NewFrame() noexcept { buffer_.NewFrame(); }  // the vertex buffer is written anew

    [[nodiscard]] int drawCalls() const noexcept { return drawCalls_; }
    void ResetCounters() noexcept { drawCalls_ = 0; }
    [[nodiscard]] GLuint white() const noexcept { return white_; }

  private:
    // Where a shape's vertices are, from `first` in vertices_, and its box on screen.
    struct Shape {
        GLuint texture;
        size_t first, count;
        Vector2 low, high;  // normalised device coordinates
        size_t draw;        // index in draws_
    };
    struct Draw {
        GLuint textures[kUnits];
        int used = 0;
        [[nodiscard]] int UnitOf(GLuint texture) const {
            for (int u = 0; u < used; ++u)
                if (textures[u] == texture) return u;
            return -1;
        }
    };
    void Add(GLuint texture, const BatchVertex* vertices, size_t count);
    [[nodiscard]] Vector3 Place(Vector3 p) const {
        return transformed_ ? Vector3(model_ * glm::vec4(p, 1)) : p;
    }
    // The draw the shape joins: the last of its texture unless a later one overlaps it.
    size_t DrawOf(size_t shape);
    void DrawAll();

    GlProgram program_;
    GLuint vao_ = 0;
    FrameStream buffer_;  // every flush of the frame, one after another
    std::vector<BatchVertex> vertices_;
    std::vector<Shape> shapes_;
    std::vector<Draw> draws_;         // of the flush
    std::vector<BatchVertex> drawn_;  // one draw's vertices in order

    GLuint white_ = 0;
    glm::mat4 viewProjection_{1};
    glm::mat4 model_{1};
    bool transformed_ = false;
    int drawCalls_ = 0;
};

}  // namespace bt
