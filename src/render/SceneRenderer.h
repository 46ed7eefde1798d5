#pragma once
// Draws what the cameras of a world see: mesh and skinned renderers (instanced by mesh and
// texture), line renderers and particles, then the world-space canvases. Cameras draw by
// depth; the first clears to its background colour. A lone camera's opaque shapes that stay
// the same are drawn once into a still layer and shown from it while they do.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Math.h"
#include "render/GlProgram.h"
#include "render/ModelLibrary.h"
#include "render/ParticleSprites.h"
#include "render/PrimitiveMeshes.h"
#include "render/StillLayer.h"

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
    [[nodiscard]] int drawCalls() const noexcept { return meshes_.drawCalls() + layerDraws_; }
    [[nodiscard]] int shapesDrawn() const noexcept { return meshes_.shapesDrawn(); }
    void ResetCounters() noexcept {
        meshes_.ResetCounters();
        layerDraws_ = 0;
        meshes_.NewFrame();
    }

    // The next frame draws every shape again and keeps its still layer anew (a changed view
    // the runs cannot see, a lost picture).
    void ForgetStill() noexcept {
        lastRuns_.clear();
        layer_.Forget();
    }

    static constexpr Color kNoCameraColor{0.08f, 0.09f, 0.12f, 1};
    // A few coins at a time fly to the wallet, not a wall of them.
    static constexpr int kCoinsInFlight = 8;
    // Shadows drawn at the low shadow setting.
    static constexpr size_t kLowShadows = 4;

  private:
    struct Item {
        int mesh = 0;  // of PrimitiveMeshes
        GLuint texture = 0;
        MeshInstance instance;
        float distance = 0;  // from the camera, for the see-through ones
        bool front = false;  // drawn over the rest of the scene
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
    // The blobs the shadow setting asks for: none when Off, the nearest few when Low, all when
    // High.
    void DrawShadows(const glm::mat4& viewProjection, Vector3 eye);
    void DrawCamera(World& world, Camera& camera, float viewportHeight);
    // A run: the items of one mesh and texture in a row, one instanced draw; split into its
    // still instances (drawn in the still layer) and its moving ones.
    struct Run {
        int mesh;
        GLuint texture;
        size_t begin, end;                      // in runInstances_
        std::uint64_t key;                      // mesh and texture
        size_t stillBegin = 0, stillEnd = 0;    // in stillInstances_
        size_t movingBegin = 0, movingEnd = 0;  // in movingInstances_
    };
    struct Seen {
        std::uint64_t key;
        size_t begin, end;  // in lastInstances_
    };
    // Frames an instance is drawn the same before it goes into the still layer.
    static constexpr int kStillFrames = 30;
    enum class Part { All, Still, Moving };
    void GatherRuns(std::vector<Item*>& items, bool sortByMesh);
    // Opaque runs of a closed mesh skip the faces turned away from the eye.
    void DrawRuns(Part part, bool opaque = true);
    // Splits the runs' instances into still and moving ones; the signature of what the still
    // ones and the view show (0: none is still).
    std::uint64_t SplitStill(const glm::mat4& viewProjection, const Color& background);
    // The opaque items: the still ones from the kept picture when it holds them.
    void DrawOpaque(Camera& camera, const glm::mat4& viewProjection);
    void DrawLinesAndParticles(World& world, const glm::mat4& viewProjection, Vector3 eye);

    QuadBatch& batch_;
    TextureCache& textures_;
    UiRenderer& ui_;
    PrimitiveMeshes meshes_;
    ModelLibrary models_;
    ParticleSprites sprites_;
    GlProgram program_;
    // The same shading with one instance's data in uniforms, for the moving shapes drawn at
    // rest; runs of up to kOneByOne of them are drawn one instance a draw.
    GlProgram oneProgram_;
    static constexpr size_t kOneByOne = 12;
    std::vector<Item> items_;
    std::vector<Shadow> shadows_;
    std::vector<glm::mat4> nodes_;  // the model being gathered, by node
    std::vector<bool> turned_;      // by node: under a node a child object turns
    std::vector<bool> still_;       // by piece: drawn in the model's still mesh
    std::vector<Run> runs_;
    std::vector<MeshInstance> runInstances_;
    std::vector<int> sameFrames_;  // by instance of runInstances_: frames drawn the same
    std::vector<MeshInstance> stillInstances_, movingInstances_;
    // The last frame's opaque runs and instances.
    std::vector<Seen> lastRuns_;
    std::vector<MeshInstance> lastInstances_;
    std::vector<int> lastSameFrames_;
    StillLayer layer_;
    std::uint64_t lastSignature_ = 0;
    bool viewMirrors_ = false;  // the view's matrix turns space inside out (set with the lights)
    int layerDraws_ = 0;
    // Kept from frame to frame for their buffers.
    std::vector<Camera*> cameras_;
    std::vector<Item*> opaque_, clear_, front_;
    std::vector<Vector3> points_;  // of a line, in world space
    bool ok_ = false;
    bool oneOk_ = false;
};

}  // namespace bt
