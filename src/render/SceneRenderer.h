#pragma once
// Draws what the cameras of a world see: mesh and skinned renderers (instanced by mesh and
// texture), line renderers and particles, then the world-space canvases. Cameras draw by
// depth; the first clears to its background colour.

#include <string>
#include <vector>

#include "platform/runtime/Math.h"
#include "render/GlProgram.h"
#include "render/ModelLibrary.h"
#include "render/ParticleSprites.h"
#include "render/PrimitiveMeshes.h"

namespace bt {

class World;
class Camera;
class FigurePortrait;
class QuadBatch;
class TextureCache;
class UiRenderer;
class Renderer;

class SceneRenderer {
  public:
    SceneRenderer(QuadBatch& batch, TextureCache& textures, UiRenderer& ui);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    [[nodiscard]] bool ok() const noexcept { return ok_; }
    // Draws into the bound framebuffer's current viewport (viewportHeight pixels tall); false
    // when no camera drew.
    bool Draw(World& world, float viewportHeight);
    // A portrait's figure into a rectangle of the logical screen, inside the current viewport.
    void DrawFigure(const FigurePortrait& portrait, const Rect& area);
    [[nodiscard]] int drawCalls() const noexcept { return meshes_.drawCalls(); }
    void ResetCounters() noexcept {
        meshes_.ResetCounters();
        meshes_.NewFrame();
    }

    static constexpr Color kNoCameraColor{0.08f, 0.09f, 0.12f, 1};
    // A few coins at a time fly to the wallet, not a wall of them.
    static constexpr int kCoinsInFlight = 8;

  private:
    struct Item {
        int mesh;  // of PrimitiveMeshes
        GLuint texture;
        MeshInstance instance;
        float distance;  // from the camera, for the see-through ones
        bool front;      // drawn over the rest of the scene
    };
    struct Shadow {
        Vector3 centre;  // on the ground under the model
        float radius;
    };
    // What a renderer's material with its overrides shows.
    struct Look {
        Color color;
        const std::string* texture;
        Vector2 textureOffset, textureScale;
        Color emission;
    };
    [[nodiscard]] static Look LookOf(const Renderer& r);
    void Gather(World& world);
    void AddModel(const Renderer& r, const ModelLibrary::Model& model, const Look& m,
                  const glm::mat4& world, float shape);
    void AddRenderer(const Renderer& r, const std::string& mesh, const char* fallback, float shape,
                     const glm::mat4& world);
    void SetLights(const glm::mat4& viewProjection, Vector3 eye);
    void DrawShadows(const glm::mat4& viewProjection);
    void DrawCamera(World& world, Camera& camera, float viewportHeight);
    void DrawItems(std::vector<Item*>& items, bool sortByMesh);
    void DrawLinesAndParticles(World& world, const glm::mat4& viewProjection, Vector3 eye);

    QuadBatch& batch_;
    TextureCache& textures_;
    UiRenderer& ui_;
    PrimitiveMeshes meshes_;
    ModelLibrary models_;
    ParticleSprites sprites_;
    GlProgram program_;
    std::vector<Item> items_;
    std::vector<Shadow> shadows_;
    std::vector<glm::mat4> nodes_;  // the model being gathered, by node
    std::vector<MeshInstance> run_;
    // Kept from frame to frame for their buffers.
    std::vector<Camera*> cameras_;
    std::vector<Item*> opaque_, clear_, front_;
    std::vector<Vector3> points_;  // of a line, in world space
    bool ok_ = false;
};

}  // namespace bt
