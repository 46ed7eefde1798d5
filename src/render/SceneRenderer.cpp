/*
 * Draws the world through its cameras and, separately, a single figure into a rectangle of the
 * interface. Gather turns renderers into items (mesh, texture, instance data) once a frame;
 * DrawCamera sorts them into opaque, see-through and front lists, and GatherRuns joins neighbours
 * of like mesh and texture into runs for DrawRuns. Opaque shapes that stay the same for a while
 * are kept as a picture, so a resting view redraws just what moves. SetLights must come before
 * DrawRuns, as it sets the uniforms and records whether the view mirrors space. The run lists are
 * scratch shared by the passes.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/racing/GameOptions.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/ui/RectLayout.h"
#include "platform/visual/BlendShapeMesh.h"
#include "platform/visual/FaceCamera.h"
#include "platform/visual/FigurePortrait.h"
#include "platform/visual/LineRenderer.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "render/Palette.h"
#include "render/QuadBatch.h"
#include "render/TextureCache.h"
#include "render/UiRenderer.h"

namespace bt {

namespace {

constexpr const char* kVertexInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aShapeDelta;
layout(location = 12) in vec4 aTint;
layout(location = 13) in vec3 aGlow;
)";

// A mat4 attribute takes four locations, so aModel fills 4 to 7 and aColor follows at 8. The names
// match the uniforms below, which lets one vertex main serve both programs.
constexpr const char* kInstanceInputs = R"(
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aUvOffsetScale;
layout(location = 10) in vec4 aEmission;
layout(location = 11) in float aShape;
)";

// One instance's data for a draw of its own: the software driver sizes the buffers it fills
// for every vertex of every instance by the vertex inputs, six here against fourteen.
constexpr const char* kInstanceUniforms = R"(
uniform mat4 aModel;
uniform vec4 aColor;
uniform vec4 aUvOffsetScale;
uniform vec4 aEmission;
uniform float aShape;
)";

// The stretch matrix is symmetric, so its diagonal and three other entries are enough to rebuild
// it in the fragment shader.
constexpr const char* kVertexMain = R"(
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
// The model matrix times its transpose: a welded flat face's normal, taken from its surface,
// turned by it comes out as the matrix turns an authored normal.
flat out vec3 vStretch;
flat out vec3 vShear;
void main() {
    mat3 turn = mat3(aModel);
    mat3 stretch = turn * transpose(turn);
    vStretch = vec3(stretch[0][0], stretch[1][1], stretch[2][2]);
    vShear = vec3(stretch[1][0], stretch[2][0], stretch[2][1]);
    vec3 local = aPosition + aShapeDelta * aShape;
    // The model matrix itself turns the normals: exact for uniform scale, and close enough
    // for the stretched boxes of programmer art, without a matrix inverse per vertex.
    vNormal = turn * aNormal;
    vUv = aUv * aUvOffsetScale.zw + aUvOffsetScale.xy;
    vColor = aColor * aTint;
    vEmission = vec4(aEmission.rgb + aGlow, aEmission.w);
    vec4 world = aModel * vec4(local, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// Hemisphere light (sky above, ground below), one warm sun and a faint rim that keeps shapes
// readable against the board.
constexpr const char* kFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
flat in vec3 vStretch;
flat in vec3 vShear;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 toEye = normalize(uEye - vWorld);
    // A welded flat face has no normal of its own: its surface gives it (pointing either way;
    // it is turned to the eye below). Its slopes are taken outside the branch, where every
    // GPU has them.
    vec3 surface = cross(dFdx(vWorld), dFdy(vWorld));
    vec3 n = vNormal;
    if (dot(n, n) < 1e-12) {
        mat3 stretch = mat3(vStretch.x, vShear.x, vShear.y, vShear.x, vStretch.y, vShear.z,
                            vShear.y, vShear.z, vStretch.z);
        n = stretch * surface;
    }
    n = dot(n, n) > 1e-20 ? normalize(n) : toEye;
    if (dot(n, toEye) < 0.0) n = -n;  // both sides of planes and open shapes
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.22;
    vec3 lit = base.rgb * (ambient * 0.62 + uSun * diffuse * 0.62) + vec3(rim);
    vec3 colour = mix(lit, base.rgb, vEmission.w);
    fragColor = vec4(colour + vEmission.rgb, base.a);
}
)";

Vector4 V4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

SceneRenderer::SceneRenderer(QuadBatch& batch, TextureCache& textures, UiRenderer& ui)
    : batch_(batch), textures_(textures), ui_(ui), models_(meshes_) {
    std::string error;
    ok_ = program_.Build(std::string(kVertexInputs) + kInstanceInputs + kVertexMain, kFragment,
                         error);
    if (!ok_) Log::Error("scene shader: " + error);
    // Without it every draw is instanced, as before.
    oneOk_ = ok_ && oneProgram_.Build(std::string(kVertexInputs) + kInstanceUniforms + kVertexMain,
                                      kFragment, error);
    // A failure here leaves ok_ true, so the scene is still drawn; DrawRuns then sends the moving
    // runs through the instanced program.
    if (ok_ && !oneOk_) Log::Error("scene shader, one instance a draw: " + error);
}

void SceneRenderer::Gather(World& world) {
    items_.clear();
    shadows_.clear();
    // Shapes under a FaceCamera object are drawn turned to the view camera about it.
    Camera* main = Camera::current();
    Quaternion facing = main ? main->transform().rotation() : Quaternion(1, 0, 0, 0);
    // The nearest FaceCamera decides, starting from the renderer's own object. The inverse of its
    // matrix takes the shape into that object's space, and the turned matrix, with the same
    // position and scale but the main camera's rotation, brings it back out. Children so keep
    // their places about the anchor.
    auto placed = [&](const Renderer& r) {
        glm::mat4 world = r.transform().LocalToWorld();
        if (!main) return world;
        for (const Transform* t = &r.transform(); t; t = t->parent()) {
            if (!t->sceneObject().FindComponent<FaceCamera>()) continue;
            glm::mat4 anchor = t->LocalToWorld();
            glm::mat4 turned = glm::translate(glm::mat4(1), t->position()) *
                               glm::mat4_cast(facing) * glm::scale(glm::mat4(1), t->lossyScale());
            return turned * glm::inverse(anchor) * world;
        }
        return world;
    };
    auto add = [&](const Renderer& r, const std::string& mesh, const char* fallback, float shape) {
        AddRenderer(r, mesh, fallback, shape, placed(r));
    };
    for (MeshRenderer* r : world.ComponentsOfType<MeshRenderer>()) add(*r, r->mesh, "Cube", 0);
    for (BlendShapeMesh* r : world.ComponentsOfType<BlendShapeMesh>()) {
        // Weight 0 is the full shape; the authored start pose is 100.
        float shape =
            1 - std::clamp(r->GetBlendShapeWeight(0) / BlendShapeMesh::kMaxWeight, 0.0f, 1.0f);
        // A weight at a quarter of kMaxWeight gives a factor of 0.75.
        add(*r, r->mesh, "Body", shape);
    }
}

void SceneRenderer::AddRenderer(const Renderer& r, const std::string& mesh, const char* fallback,
                                float shape, const glm::mat4& world) {
    // A primitive name goes straight to the mesh library. Any other is looked up as a model, which
    // may add several items; if there is none, the fallback primitive stands in.
    Look look = LookOf(r);
    bool primitive = MeshRenderer::IsPrimitiveMesh(mesh);
    if (!primitive) {
        if (const ModelLibrary::Model* model = models_.Find(mesh)) {
            AddModel(r, *model, look, world, shape);
            return;
        }
    }
    Item it;
    it.mesh = meshes_.Find(primitive ? std::string_view(mesh) : std::string_view(fallback));
    it.texture = look.texture->empty() ? textures_.white() : textures_.Get(*look.texture);
    it.instance.model = world;
    it.instance.color = V4(look.color);
    it.instance.uvOffsetScale = {look.textureOffset.x, look.textureOffset.y, look.textureScale.x,
                                 look.textureScale.y};
    // The fourth value blends from lit to plain colour in the fragment shader; 0 keeps the shape
    // fully lit, with the emission added on top.
    it.instance.emission = {look.emission.r, look.emission.g, look.emission.b, 0};
    it.instance.shapeFactor = shape;
    it.distance = 0;
    it.front = r.inFront;
    items_.push_back(it);
}

void SceneRenderer::SetLights(const glm::mat4& viewProjection, Vector3 eye) {
    // An ordinary right-handed view with an OpenGL projection has a negative determinant, since
    // the projection flips depth, so a positive one means that the view mirrors space. DrawRuns
    // weighs this against each instance's own mirroring to find which winding faces out.
    viewMirrors_ = glm::determinant(viewProjection) > 0;
    const Palette& palette = Palette::Game();
    for (GlProgram* program : {&oneProgram_, &program_}) {  // program_ is left in use
        if (program == &oneProgram_ && !oneOk_) continue;
        program->Use();
        program->Set("uViewProjection", viewProjection);
        program->Set("uTexture", 0);
        program->Set("uLightDirection", glm::normalize(Vector3(0.45f, -1.0f, 0.35f)));
        program->Set("uSky", Vector3(palette.skyAbove.r, palette.skyAbove.g, palette.skyAbove.b));
        program->Set("uGround",
                     Vector3(palette.groundBelow.r, palette.groundBelow.g, palette.groundBelow.b));
        program->Set("uSun", Vector3(palette.sunlight.r, palette.sunlight.g, palette.sunlight.b));
        program->Set("uEye", eye);
    }
}

// Draws one figure in the middle of the interface's drawing: it saves the viewport and scissor,
// draws into the rectangle with a camera of its own, then sets the interface's state again. It
// reuses items_ and shadows_, so what Gather left there is gone afterwards; Draw gathers anew
// before it needs them.
void SceneRenderer::DrawFigure(const FigurePortrait& portrait, const Rect& area) {
    SceneObject* figure = portrait.figure.Get();
    if (!figure || !ok_ || area.width <= 0 || area.height <= 0) return;
    // The figure is kept inactive, out of the scene's passes: its renderers are read here.
    items_.clear();
    shadows_.clear();
    for (MeshRenderer* r : figure->FindComponentsInChildren<MeshRenderer>(true)) {
        AddRenderer(*r, r->mesh, "Cube", 0, r->transform().LocalToWorld());
    }
    if (items_.empty()) return;

    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    // The area is in the logical screen's units, which grow taller on a tall phone.
    const Rect screen = RectLayout::ScreenRect();
    // Pixels per logical unit: a viewport 1080 wide over a screen 540 units wide gives 2, so an
    // area at x 10 starts 20 pixels in.
    const float sx = static_cast<float>(view[2]) / screen.width;
    const float sy = static_cast<float>(view[3]) / screen.height;
    const GLint x = view[0] + static_cast<GLint>(std::lround(area.x * sx));
    const GLint y = view[1] + static_cast<GLint>(std::lround(area.y * sy));
    // At least one pixel each way, since a tiny area could round to 0 and the aspect ratio below
    // divides by the height.
    const auto w = static_cast<GLsizei>(std::max(1L, std::lround(area.width * sx)));
    const auto h = static_cast<GLsizei>(std::max(1L, std::lround(area.height * sy)));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    const Color& back = portrait.background;
    // A background of alpha 0 skips the colour clear and leaves what is already on screen behind
    // the figure. The scissor test keeps the clears inside the rectangle.
    if (back.a > 0) {
        glClearColor(back.r, back.g, back.b, back.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glClear(GL_DEPTH_BUFFER_BIT);

    // From in front of the figure, at the point it is framed on.
    const Transform& t = figure->transform();
    const Vector3 target = t.TransformPoint(portrait.lookAt);
    const Vector3 eye = t.TransformPoint(portrait.lookAt + Vector3(0, 0, portrait.distance));
    // The camera looks along its own +z, in a left-handed space. The scale by -1 in z below turns
    // that into the -z view that the right-handed projection expects. It also mirrors the view,
    // which SetLights picks up from the determinant.
    const Quaternion turn = glm::quatLookAtLH(glm::normalize(target - eye), Vector3(0, 1, 0));
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), eye) * glm::mat4_cast(turn);
    const glm::mat4 viewMatrix =
        glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
    const glm::mat4 projection =
        glm::perspectiveRH_NO(glm::radians(portrait.fieldOfView),
                              static_cast<float>(w) / static_cast<float>(h), 0.05f, 50.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    SetLights(projection * viewMatrix, eye);
    opaque_.clear();
    for (Item& item : items_) opaque_.push_back(&item);
    GatherRuns(opaque_, true);
    DrawRuns(Part::All);

    // Back to the interface's state.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(view[0], view[1], view[2], view[3]);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

// The result points at the material's texture name, so it must not outlive the material or a
// change to it.
SceneRenderer::Look SceneRenderer::LookOf(const Renderer& r) {
    // The material with the renderer's overrides, read without copying the material.
    const Material& m = r.material;
    return {r.GetColor("_Color"), &m.texture, m.textureOffset, m.textureScale,
            r.GetColor("_EmissionColor")};
}

// Adds a model's pieces as items. Nodes are placed first, then opaque pieces still in their rest
// pose are merged into one mesh where possible, and the others go out one by one with their node's
// matrix.
void SceneRenderer::AddModel(const Renderer& r, const ModelLibrary::Model& model, const Look& m,
                             const glm::mat4& world, float shape) {
    // Each node's place: its rest pose, turned by a child object of the same name if any.
    const SceneObject& owner = r.sceneObject();
    nodes_.resize(model.nodes.size());
    turned_.assign(model.nodes.size(), false);
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelLibrary::Node& n = model.nodes[i];
        glm::mat4 local = n.rest;
        if (!n.name.empty()) {
            // Direct children of the renderer's object are searched, and the first of the right
            // name wins. It gives just its rotation, multiplied onto the node's rest rotation;
            // translation and scale stay the node's own, so moving the child has no effect here.
            for (const Transform* child : owner.transform().children()) {
                if (child->sceneObject().name != n.name) continue;
                local = glm::translate(glm::mat4(1), n.translation) *
                        glm::mat4_cast(n.rotation * child->localRotation) *
                        glm::scale(glm::mat4(1), n.scale);
                turned_[i] = true;
                break;
            }
        }
        // A turned parent carries its whole subtree along, so the mark is passed down. This and
        // the next line read the parent's results, so parents must stand before their children in
        // model.nodes.
        if (n.parent >= 0 && turned_[n.parent]) turned_[i] = true;
        nodes_[i] = n.parent >= 0 ? nodes_[n.parent] * local : world * local;
    }
    // The opaque pieces under no turned node keep their rest pose: one mesh, one instance. A
    // see-through model keeps its pieces apart, each sorted by its own distance.
    still_.assign(model.pieces.size(), false);
    bool any = false;
    if (m.color.a >= 0.999f) {
        for (size_t i = 0; i < model.pieces.size(); ++i) {
            const ModelLibrary::Piece& piece = model.pieces[i];
            // The piece's own alpha counts too: a see-through piece of an opaque model stays an
            // item of its own, so DrawCamera can sort it by distance.
            still_[i] = !turned_[piece.node] && piece.color.w >= 0.999f;
            any = any || still_[i];
        }
    }
    // The merged mesh is placed by the world matrix alone, so it has to hold its pieces already at
    // their nodes' rest places. If there is no such mesh, still_ is cleared below and the loop
    // after it adds every piece separately, so none goes missing.
    if (int mesh = any ? models_.StillMesh(model, still_) : -1; mesh >= 0) {
        Item it;
        it.mesh = mesh;
        it.texture = textures_.white();
        it.instance.model = world;
        it.instance.color = V4(m.color);
        it.instance.emission = {m.emission.r, m.emission.g, m.emission.b, 0};
        it.instance.shapeFactor = shape;
        it.distance = 0;
        it.front = r.inFront;
        items_.push_back(it);
    } else {
        still_.assign(model.pieces.size(), false);
    }
    for (size_t i = 0; i < model.pieces.size(); ++i) {
        if (still_[i]) continue;
        const ModelLibrary::Piece& piece = model.pieces[i];
        Item it;
        it.mesh = models_.PieceMesh(model, i);
        it.texture = textures_.white();
        it.instance.model = nodes_[piece.node];
        // Colours multiply and emissions add: 0.5 red under a tint of 0.8 gives 0.4, while two
        // glows of 0.2 give 0.4 as well.
        it.instance.color = {piece.color.x * m.color.r, piece.color.y * m.color.g,
                             piece.color.z * m.color.b, piece.color.w * m.color.a};
        it.instance.emission = {piece.emission.x + m.emission.r, piece.emission.y + m.emission.g,
                                piece.emission.z + m.emission.b, 0};
        it.instance.shapeFactor = shape;
        it.distance = 0;
        it.front = r.inFront;
        items_.push_back(it);
    }
    // A soft shadow on the ground under what stands there: the footprint of the rest pose
    // (the gym's floor and other flat set pieces cast none).
    Vector3 size = model.max - model.min;
    // Height is weighed against the longer side: a footprint of 4 by 4 has to stand higher than
    // 0.6 to cast a shadow.
    if (model.castsShadow && size.y > 0.15f * std::max(size.x, size.z) && m.color.a > 0.5f) {
        Vector3 centre = Vector3(world * glm::vec4((model.min.x + model.max.x) / 2, model.min.y,
                                                   (model.min.z + model.max.z) / 2, 1));
        // The scale is read off the x axis alone, so an unevenly stretched model gets a disc sized
        // by its x scale. A footprint 2 wide at scale 1 gives a radius of 0.72.
        float scale = glm::length(Vector3(world[0]));
        float radius = 0.36f * std::max(size.x, size.z) * scale;
        shadows_.push_back({centre, radius});
    }
}

// Gathers the world once and draws it through the cameras in the order of cameras_. Returns false
// when there is no camera or the scene shader failed to build, having filled the screen with a
// plain colour.
bool SceneRenderer::Draw(World& world, float viewportHeight) {
    Camera::allCameras(cameras_);
    if (cameras_.empty() || !ok_) {
        glClearColor(kNoCameraColor.r, kNoCameraColor.g, kNoCameraColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return false;
    }
    Gather(world);
    bool first = true;
    for (Camera* camera : cameras_) {
        if (first) {
            const Color& c = camera->clearColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            first = false;
        } else {
            // A later camera draws over the picture of those before it, so the colour stays.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        DrawCamera(world, *camera, viewportHeight);
    }
    return true;
}

// Copies the items' instances into one array and marks off a run for each stretch of equal mesh
// and texture. Unsorted, just neighbours join: meshes 3, 3, 7, 3 with one texture make three runs,
// but two once sorted. Each call replaces the runs of the one before.
void SceneRenderer::GatherRuns(std::vector<Item*>& items, bool sortByMesh) {
    if (sortByMesh) {
        // Items lie in one array in the order they were gathered: their addresses keep that
        // order among equals, as a stable sort would (without its buffer).
        std::sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
            if (a->mesh != b->mesh) return a->mesh < b->mesh;
            return a->texture != b->texture ? a->texture < b->texture : a < b;
        });
    }
    runs_.clear();
    runInstances_.clear();
    size_t i = 0;
    while (i < items.size()) {
        Run run;
        run.mesh = items[i]->mesh;
        run.texture = items[i]->texture;
        run.begin = runInstances_.size();
        while (i < items.size() && items[i]->mesh == run.mesh && items[i]->texture == run.texture) {
            runInstances_.push_back(items[i]->instance);
            ++i;
        }
        run.end = runInstances_.size();
        // Mesh in the high half, texture in the low, the same order as the sort. Sorted runs so
        // have rising keys and no key twice, and SplitStill relies on both. Mesh 2 with texture 5
        // gives 0x0000000200000005.
        run.key = (static_cast<std::uint64_t>(run.mesh) << 32) | run.texture;
        runs_.push_back(run);
    }
}

// Draws the runs last made by GatherRuns, in whole or by the still or moving share, which
// SplitStill must have marked off first. It expects program_ in use and leaves it so, with culling
// off and the front face counter-clockwise.
void SceneRenderer::DrawRuns(Part part, bool opaque) {
    bool culling = false;
    bool oneInUse = false;  // oneProgram_ is in use, not program_
    for (const Run& run : runs_) {
        const MeshInstance* from = runInstances_.data() + run.begin;
        size_t count = run.end - run.begin;
        if (part == Part::Still) {
            from = stillInstances_.data() + run.stillBegin;
            count = run.stillEnd - run.stillBegin;
        } else if (part == Part::Moving) {
            from = movingInstances_.data() + run.movingBegin;
            count = run.movingEnd - run.movingBegin;
        }
        if (count == 0) continue;
        // A closed mesh's outside is wound counter-clockwise on screen where the view and the
        // instance between them turn space the usual way; instances that differ draw both sides.
        int side = 0;  // 1: counter-clockwise, -1: clockwise, 0: not culled
        if (opaque && meshes_.closed(run.mesh)) {
            for (size_t i = 0; i < count; ++i) {
                bool mirrored = glm::determinant(glm::mat3(from[i].model)) < 0;
                // A mirrored instance in a mirroring view cancels out and is wound
                // counter-clockwise again, while one of the two alone gives clockwise. A run with
                // both kinds falls back to 0, because one draw has a single front face setting.
                int own = mirrored != viewMirrors_ ? -1 : 1;
                if (i > 0 && own != side) {
                    side = 0;
                    break;
                }
                side = own;
            }
        }
        // Culling is switched just when a run differs from the one before. The front face is set
        // for each culled run, as two in a row may be wound opposite ways.
        if ((side != 0) != culling) {
            culling = side != 0;
            if (culling) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        if (culling) glFrontFace(side > 0 ? GL_CCW : GL_CW);
        glBindTexture(GL_TEXTURE_2D, run.texture);
        if (part == Part::Moving && oneOk_ && count <= kOneByOne) {
            // What moves at rest is drawn every frame: a draw of its own for each instance
            // keeps the driver's per-vertex buffers to the mesh's own inputs.
            if (!oneInUse) oneProgram_.Use();
            oneInUse = true;
            for (size_t i = 0; i < count; ++i) {
                oneProgram_.Set("aModel", from[i].model);
                oneProgram_.Set("aColor", from[i].color);
                oneProgram_.Set("aUvOffsetScale", from[i].uvOffsetScale);
                oneProgram_.Set("aEmission", from[i].emission);
                oneProgram_.Set("aShape", from[i].shapeFactor);
                meshes_.DrawOne(run.mesh);
            }
            continue;
        }
        if (oneInUse) program_.Use();
        oneInUse = false;
        meshes_.Draw(run.mesh, from, static_cast<int>(count));
    }
    if (oneInUse) program_.Use();
    if (culling) glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Shares out the instances of the sorted runs between stillInstances_ and movingInstances_.
// Returns a signature of the view, the background and the still share, or 0 if nothing is still.
// An instance that settles or stirs changes the signature, which is how a kept picture is found to
// be out of date.
std::uint64_t SceneRenderer::SplitStill(const glm::mat4& viewProjection, const Color& background) {
    // An instance is still once frames have drawn it the same for a while (a shape that moves
    // now and then stays out). It is known by its place in its run, while the run keeps its
    // count; the last frame's runs are found by key (both come sorted by key).
    auto hash = [](const void* bytes, size_t size) {
        return std::hash<std::string_view>()(
            std::string_view(static_cast<const char*>(bytes), size));
    };
    std::uint64_t signature = hash(&viewProjection, sizeof viewProjection);
    auto mix = [&signature](std::uint64_t v) {
        signature ^= v + 0x9e3779b97f4a7c15ull + (signature << 6) + (signature >> 2);
    };
    mix(hash(&background, sizeof background));
    sameFrames_.assign(runInstances_.size(), 0);
    stillInstances_.clear();
    movingInstances_.clear();
    size_t last = 0;
    bool any = false;
    for (Run& run : runs_) {
        while (last < lastRuns_.size() && lastRuns_[last].key < run.key) ++last;
        // Both lists rise by key, so one walk through the last runs is enough. A run whose count
        // has changed is treated as new and its instances start again from 0, since their places
        // no longer match up.
        bool known = last < lastRuns_.size() && lastRuns_[last].key == run.key &&
                     lastRuns_[last].end - lastRuns_[last].begin == run.end - run.begin;
        run.stillBegin = stillInstances_.size();
        run.movingBegin = movingInstances_.size();
        for (size_t i = run.begin; i < run.end; ++i) {
            if (known) {
                size_t before = lastRuns_[last].begin + (i - run.begin);
                // The bytes are compared, so a change in any field leaves the count at 0 and the
                // instance moving. Otherwise the count goes up by one and stops at kStillFrames.
                if (std::memcmp(&lastInstances_[before], &runInstances_[i], sizeof(MeshInstance)) ==
                    0)
                    sameFrames_[i] = std::min(lastSameFrames_[before] + 1, kStillFrames);
            }
            if (sameFrames_[i] >= kStillFrames) {
                stillInstances_.push_back(runInstances_[i]);
            } else {
                movingInstances_.push_back(runInstances_[i]);
            }
        }
        run.stillEnd = stillInstances_.size();
        run.movingEnd = movingInstances_.size();
        // A run with nothing still stays out of the signature, so shapes that keep moving don't
        // spoil the picture.
        if (run.stillEnd == run.stillBegin) continue;
        any = true;
        mix(run.key);
        mix(hash(stillInstances_.data() + run.stillBegin,
                 (run.stillEnd - run.stillBegin) * sizeof(MeshInstance)));
    }
    // These three are kept together: the begin of a kept run indexes both lastInstances_ and
    // lastSameFrames_.
    lastRuns_.clear();
    for (const Run& run : runs_) lastRuns_.push_back({run.key, run.begin, run.end});
    lastInstances_ = runInstances_;
    lastSameFrames_ = sameFrames_;
    return any ? signature : 0;
}

// Draws the opaque items, from a kept picture where it can. A signature first seen in one frame is
// drawn in full; if the next frame gives the same, the still share is drawn into the layer. From
// then on the layer is shown and the moving share drawn over it, until the signature changes.
void SceneRenderer::DrawOpaque(Camera& camera, const glm::mat4& viewProjection) {
    GatherRuns(opaque_, true);
    // Only a lone camera's view is kept: the picture stands for the whole background.
    std::uint64_t signature =
        cameras_.size() == 1 ? SplitStill(viewProjection, camera.clearColor) : 0;
    bool shown = false;
    if (signature != 0) {
        // Kept once the same still shapes are seen two frames running, so a view that changes
        // every frame (a moving camera) never pays for the picture.
        if (!layer_.Holds(signature) && signature == lastSignature_ &&
            layer_.BeginKeeping(camera.clearColor, signature)) {
            program_.Use();
            DrawRuns(Part::Still);
            layer_.EndKeeping();
        }
        shown = layer_.Holds(signature);
    }
    lastSignature_ = signature;
    if (!shown) {
        layer_.Forget();
        DrawRuns(Part::All);
        return;
    }
    layer_.Show();
    ++layerDraws_;
    // DrawRuns takes program_ to be in use, so it is set again after the layer's work.
    program_.Use();
    DrawRuns(Part::Moving);
}

// Draws one camera's view in passes whose order matters: opaque shapes, ground shadows,
// see-through shapes, lines and particles, front shapes, and labels last. The opaque pass writes
// depth and the blended ones after it merely test it, so a wall hides a particle behind it, but
// blended shapes don't cut holes in one another.
void SceneRenderer::DrawCamera(World& world, Camera& camera, float viewportHeight) {
    glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    Vector3 eye = camera.transform().position();

    std::vector<Item*>& opaque = opaque_;
    std::vector<Item*>& clear = clear_;
    std::vector<Item*>& front = front_;
    opaque.clear();
    clear.clear();
    front.clear();
    for (Item& item : items_) {
        // The front flag is asked first, so a see-through front shape joins the front pass and not
        // the sorted one. Distance is measured to the instance's origin, the fourth column of its
        // matrix.
        if (item.front) {
            front.push_back(&item);
        } else if (item.instance.color.w < 0.999f) {
            item.distance = glm::length(Vector3(item.instance.model[3]) - eye);
            clear.push_back(&item);
        } else {
            opaque.push_back(&item);
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // primitives are seen from inside too (planes)
    SetLights(viewProjection, eye);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawOpaque(camera, viewProjection);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawShadows(viewProjection, eye);
    if (!clear.empty()) {
        // Far to near, since blending depends on order. Equal distances fall back to the address,
        // which is the gathering order in items_.
        std::sort(clear.begin(), clear.end(), [](const Item* a, const Item* b) {
            return a->distance != b->distance ? a->distance > b->distance : a < b;
        });
        // The shadow batch may have put its own program in use. The runs are left unsorted by
        // mesh, as that would undo the order by distance.
        program_.Use();
        GatherRuns(clear, false);
        DrawRuns(Part::All, false);  // a see-through shape shows its far side
    }
    DrawLinesAndParticles(world, viewProjection, eye);
    if (!front.empty()) {
        // Over everything drawn so far, still shaded against itself.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        program_.Use();
        GatherRuns(front, true);
        DrawRuns(Part::All);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    }
    // Scene labels (badges, price tags, numbers over fighters) read over the shapes in front of
    // them, the far ones first.
    glDisable(GL_DEPTH_TEST);
    ui_.DrawWorldCanvases(world, viewProjection, viewportHeight, camera.transform().rotation());
    // glClear leaves the depth buffer alone while depth writes are off, so they go back on for the
    // next camera's clear in Draw.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Builds ribbons for the line renderers and sprites for the particle systems on the CPU, turned to
// the eye, and sends them through one Begin and End of the batch.
void SceneRenderer::DrawLinesAndParticles(World& world, const glm::mat4& viewProjection,
                                          Vector3 eye) {
    batch_.Begin(viewProjection, textures_.white());
    for (LineRenderer* line : world.ComponentsOfType<LineRenderer>()) {
        if (line->positionCount() < 2) continue;
        std::vector<Vector3>& points = points_;
        points.clear();
        for (const Vector3& p : line->positions)
            points.push_back(line->useWorldSpace ? p : line->transform().TransformPoint(p));
        // Closing the loop repeats the first point, so 3 points give 4 entries and 3 segments.
        if (line->loop) points.push_back(points.front());
        Color tint = line->GetColor("_Color");
        size_t segments = points.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
            Vector3 a = points[i], b = points[i + 1];
            Vector3 along = b - a;
            if (glm::length(along) < 1e-6f) continue;
            // The cross product is at right angles to both the segment and the line of sight, so
            // the ribbon turns its flat side to the eye. It shrinks to nothing when the segment
            // points straight at the eye; up is taken then, as a zero vector can't be normalised.
            Vector3 side = glm::cross(along, eye - (a + b) * 0.5f);
            if (glm::length(side) < 1e-6f) side = Vector3(0, 1, 0);
            side = glm::normalize(side);
            // Half widths, as the ribbon goes out both ways from the line. Going from 0.2 to 0.1
            // over two segments, the middle point is 0.15 wide, so 0.075 to each side, and both
            // segments meet there at the same width.
            float w0 = glm::mix(line->startWidth, line->endWidth, t0) / 2;
            float w1 = glm::mix(line->startWidth, line->endWidth, t1) / 2;
            Color c0 = LerpColor(line->startColor, line->endColor, t0);
            Color c1 = LerpColor(line->startColor, line->endColor, t1);
            Vector4 k0{c0.r * tint.r, c0.g * tint.g, c0.b * tint.b, c0.a * tint.a};
            Vector4 k1{c1.r * tint.r, c1.g * tint.g, c1.b * tint.b, c1.a * tint.a};
            BatchVertex v[4] = {{a - side * w0, {0, 0}, k0},
                                {b - side * w1, {1, 0}, k1},
                                {b + side * w1, {1, 1}, k1},
                                {a + side * w0, {0, 1}, k0}};
            batch_.Triangle(v[0], v[1], v[2], textures_.white());
            batch_.Triangle(v[0], v[2], v[3], textures_.white());
        }
    }

    // Particles: the emitter state holds only its rate and count, so the visible particles are
    // a steady stream laid out from them, moving with the emitter's clock: tinted sprites that
    // shrink and fade, falling under the emitter's gravity.
    for (ParticleSystem* ps : world.ComponentsOfType<ParticleSystem>()) {
        int alive = ps->particleCount();
        if (alive <= 0) continue;
        float rate = std::max(ps->lastEmissionRate(), ps->emissionRate.Mean());
        // Ages are divided by the rate below, so it must be above 0.
        if (rate <= 0) rate = 10;
        float life = std::max(ps->startLifetime, 0.05f);
        // No more are laid out than the rate and lifetime allow: 20 a second over 0.5 seconds
        // gives 11. The cap of 200 bounds the work for one emitter.
        alive = std::min({alive, static_cast<int>(rate * life) + 1, 200});
        GLuint sprite = sprites_.Get(ps->sprite);
        const Transform& t = ps->transform();
        Vector3 origin = t.position();
        Vector3 forward = t.forward(), right = t.right(), up = t.up();
        Vector3 toEye = glm::normalize(eye - origin);
        Vector3 billboardRight = glm::cross(Vector3(0, 1, 0), toEye);
        // With the emitter straight above or below the eye the cross product is next to nothing,
        // and world x stands in.
        if (glm::length(billboardRight) < 1e-4f) billboardRight = Vector3(1, 0, 0);
        billboardRight = glm::normalize(billboardRight);
        Vector3 billboardUp = glm::normalize(glm::cross(toEye, billboardRight));
        // A stopped emitter's particles age from its last emission until they are gone.
        float phase =
            ps->isPlaying() ? std::fmod(ps->time() * rate, 1.0f) : ps->sinceLastEmission() * rate;
        // Coins for the wallet: after their burst they fly to where it shows on screen, at
        // the emitter's depth, so they end under it (the interface draws over them).
        bool homing = false;
        Vector3 target{0, 0, 0};
        if (SceneObject* goal = ps->flyTo.Get(); goal && goal->liveInTree()) {
            if (std::optional<Rect> r = RectLayout::CanvasRectOf(*goal)) {
                Vector2 c = r->Center();
                glm::vec4 clip = viewProjection * glm::vec4(origin, 1);
                if (clip.w > 1e-4f) {
                    // The goal's centre goes from logical units to the range -1 to 1: a quarter of
                    // the way across gives -0.5. The inverse matrix brings that point back into
                    // the world, and dividing by w undoes the perspective. If either w is too
                    // small, homing stays off and the particles keep to their free path.
                    glm::vec4 ndc{c.x / RectLayout::ScreenRect().width * 2 - 1,
                                  c.y / RectLayout::ScreenRect().height * 2 - 1, clip.z / clip.w,
                                  1};
                    glm::vec4 world = glm::inverse(viewProjection) * ndc;
                    if (std::abs(world.w) > 1e-6f) {
                        target = Vector3(world) / world.w;
                        homing = true;
                    }
                }
            }
        }
        // Homing particles are thinned out by skipping indices: twice kCoinsInFlight alive gives a
        // stride of 2, and fewer than that keeps it at 1.
        int stride = homing ? std::max(1, alive / kCoinsInFlight) : 1;
        for (int i = 0; i < alive; i += stride) {
            // At a rate of 10 with phase 0.5, particle 3 is 0.35 seconds old. Once the emitter has
            // stopped, phase keeps rising and more of them pass their life. Ages rise with i, so
            // the first one over ends the loop.
            float age = (static_cast<float>(i) + phase) / rate;
            if (age > life) break;
            // A hash of the index stands in for random numbers, so an index keeps its direction
            // from frame to frame with no state to store. Unsigned arithmetic lets the product
            // wrap. The angle runs from 0 to 6.27, about a full turn, and the spread from 0 to
            // just under 0.45.
            unsigned h = static_cast<unsigned>(i) * 2654435761u;
            float a = static_cast<float>(h % 628) / 100.0f;
            float spread = static_cast<float>((h >> 10) % 100) / 100.0f * 0.45f;
            Vector3 dir =
                glm::normalize(forward + (right * std::cos(a) + up * std::sin(a)) * spread);
            Vector3 p = origin + dir * ps->startSpeed * age +
                        Vector3(0, -4.9f * ps->gravityModifier * age * age, 0);
            float fade = 1 - age / life;
            if (homing) {
                // For the first 30% of its life a coin flies free; then k goes from 0 to 1,
                // smoothed at both ends, so at 65% it is halfway between its free path and the
                // target. Fade is held at 0.6 or more, so it arrives at its full alpha and at
                // least 0.8 of its start size.
                float k = std::clamp((age / life - 0.3f) / 0.7f, 0.0f, 1.0f);
                p = glm::mix(p, target, k * k * (3 - 2 * k));
                fade = std::max(fade, 0.6f);
            }
            // Size falls to half by the end of life, while the alpha below starts to drop once
            // fade is under 0.4.
            float half = ps->startSize * 0.5f * (0.5f + 0.5f * fade);
            Color c = ps->startColor;
            // A coin turns as it flies.
            float turn = ps->sprite == "coin" ? std::abs(std::cos(age * 6 + a)) * 0.45f + 0.55f : 1;
            Vector3 side = billboardRight * half * turn, rise = billboardUp * half;
            Vector3 corners[4] = {p - side - rise, p + side - rise, p + side + rise,
                                  p - side + rise};
            batch_.Quad(corners, sprite, {c.r, c.g, c.b, c.a * std::min(1.0f, fade * 2.5f)});
        }
    }
    batch_.End();
}

}  // namespace bt

namespace bt {

// Lays a flat disc on the ground for the shadows AddModel gathered. DrawCamera calls it after the
// opaque pass with blending on and depth writes off, so shapes nearer the eye hide the discs.
void SceneRenderer::DrawShadows(const glm::mat4& viewProjection, Vector3 eye) {
    ShadowQuality quality = GameOptions::CurrentShadowQuality();
    if (shadows_.empty() || quality == ShadowQuality::Off) return;
    size_t count = shadows_.size();
    if (quality == ShadowQuality::Low && count > kLowShadows) {
        // The ones nearest the eye, where a missing shadow would show.
        auto nearer = [eye](const Shadow& a, const Shadow& b) {
            return glm::length(a.centre - eye) < glm::length(b.centre - eye);
        };
        // This moves the nearest ones to the front without a full sort. It reorders shadows_ but
        // drops none, so the next camera can pick its own nearest from the same list.
        std::nth_element(shadows_.begin(), shadows_.begin() + kLowShadows, shadows_.end(), nearer);
        count = kLowShadows;
    }
    const Color& c = Palette::Game().shadow;
    GLuint disc = textures_.disc();
    batch_.Begin(viewProjection, textures_.white());
    for (size_t i = 0; i < count; ++i) {
        const Shadow& s = shadows_[i];
        // Just above the surface it lies on, so it wins the depth test against it.
        Vector3 p = s.centre + Vector3(0, 0.015f, 0);
        float r = s.radius * 1.1f;
        Vector3 corners[4] = {p + Vector3(-r, 0, -r), p + Vector3(r, 0, -r), p + Vector3(r, 0, r),
                              p + Vector3(-r, 0, r)};
        batch_.Quad(corners, disc, {c.r, c.g, c.b, c.a});
    }
    // Drawn now, while the blend and depth state set by DrawCamera for this pass still holds.
    batch_.End();
}

}  // namespace bt
