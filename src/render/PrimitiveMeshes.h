#pragma once
// The primitive shapes of the scene model ("Cube", "Sphere", "Cylinder", "Capsule", "Plane",
// "Quad") and the character's body figure ("Body"), each one vertex array on the GPU, sized as
// the scene files expect. Every mesh shares one vertex layout and one per-instance layout,
// so any run of renderers with the same mesh is one instanced draw.

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/services/NameHash.h"
#include "render/FrameStream.h"

namespace bt {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Vector3 shapeDelta;  // towards blend shape 0, scaled by the instance's shape factor
    // Of the piece of a model the vertex belongs to, when a model's pieces are one mesh: times
    // the instance's colour, added to its emission.
    Vector4 tint{1, 1, 1, 1};
    Vector3 glow{0, 0, 0};
};

// One drawn copy of a mesh.
struct MeshInstance {
    glm::mat4 model{1};
    Vector4 color{1, 1, 1, 1};
    Vector4 uvOffsetScale{0, 0, 1, 1};  // texture offset (xy) and scale (zw)
    Vector4 emission{0, 0, 0, 0};       // rgb; w: 1 when lighting is skipped (flat colour)
    float shapeFactor = 0;              // 0..1 of blend shape 0
};

class PrimitiveMeshes {
  public:
    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    // The mesh of that name, put on the GPU on first use (unknown names are the cube); the
    // number stands for it in Draw.
    [[nodiscard]] int Find(std::string_view mesh);
    // Draws count instances of a mesh. Instance data the same as this draw's last frame is not
    // sent again (the board at rest).
    void Draw(int mesh, const MeshInstance* instances, int count);
    // Draws a mesh once, not instanced: the program in use takes the instance's data itself.
    void DrawOne(int mesh);
    // Puts a mesh of the game's models on the GPU once; its number for Draw. A closed mesh
    // (every edge shared by two triangles wound the same way round) shows only its outside.
    int Upload(const std::string& key, const std::vector<MeshVertex>& vertices,
               const std::vector<unsigned>& indices, bool closed = false);
    [[nodiscard]] bool closed(int mesh) const noexcept {
        return mesh >= 0 && mesh < static_cast<int>(meshes_.size()) &&
               meshes_[static_cast<size_t>(mesh)].closed;
    }
    void NewFrame() noexcept { instances_.NewFrame(); }  // the instance buffer is written anew
    [[nodiscard]] int drawCalls() const noexcept { return drawCalls_; }
    [[nodiscard]] int shapesDrawn() const noexcept { return shapesDrawn_; }  // instances
    void ResetCounters() noexcept { drawCalls_ = shapesDrawn_ = 0; }

    // CPU-side geometry, for tests of the shapes.
    [[nodiscard]] static std::vector<MeshVertex> BuildVertices(std::string_view mesh,
                                                               std::vector<unsigned>& indices);

  private:
    struct Gpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        bool closed = false;
    };
    Gpu Make(const std::vector<MeshVertex>& vertices, const std::vector<unsigned>& indices);

    std::vector<Gpu> meshes_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids_;
    FrameStream instances_;  // every draw's instances of the frame, one after another
    int drawCalls_ = 0;
    int shapesDrawn_ = 0;
};

}  // namespace bt
