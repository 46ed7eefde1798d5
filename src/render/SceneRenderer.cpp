#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/visual/LineRenderer.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/SkinnedMeshRenderer.h"
#include "render/QuadBatch.h"
#include "render/TextureCache.h"
#include "render/UiRenderer.h"

namespace bt {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aShapeDelta;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aUvOffsetScale;
layout(location = 10) in vec4 aEmission;
layout(location = 11) in float aShape;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
void main() {
    vec3 local = aPosition + aShapeDelta * aShape;
    // The model matrix itself turns the normals: exact for uniform scale, and close enough
    // for the stretched boxes of programmer art, without a matrix inverse per vertex.
    vNormal = mat3(aModel) * aNormal;
    vUv = aUv * aUvOffsetScale.zw + aUvOffsetScale.xy;
    vColor = aColor;
    vEmission = aEmission;
    gl_Position = uViewProjection * aModel * vec4(local, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float fill = max(dot(n, vec3(0.4, 0.3, -0.6)), 0.0) * 0.25;
    float light = mix(0.45 + 0.6 * diffuse + fill, 1.0, vEmission.w);
    fragColor = vec4(base.rgb * light + vEmission.rgb, base.a);
}
)";

Vector4 V4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

SceneRenderer::SceneRenderer(QuadBatch& batch, TextureCache& textures, UiRenderer& ui)
    : batch_(batch), textures_(textures), ui_(ui) {
    std::string error;
    ok_ = program_.Build(kVertex, kFragment, error);
    if (!ok_) Log::Error("scene shader: " + error);
}

void SceneRenderer::Gather(World& world) {
    items_.clear();
    auto add = [&](const Renderer& r, const std::string& mesh, float shape) {
        Material m = r.EffectiveMaterial();
        Item item;
        item.mesh = mesh;
        item.texture = m.texture.empty() ? textures_.white() : textures_.Get(m.texture);
        item.instance.model = r.transform().LocalToWorld();
        item.instance.color = V4(m.color);
        item.instance.uvOffsetScale = {m.textureOffset.x, m.textureOffset.y, m.textureScale.x,
                                       m.textureScale.y};
        item.instance.emission = {m.emission.r, m.emission.g, m.emission.b, 0};
        item.instance.shapeFactor = shape;
        item.distance = 0;
        items_.push_back(std::move(item));
    };
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (r->isVisible()) add(*r, r->mesh, 0);
    }
    for (SkinnedMeshRenderer* r : world.FindObjectsOfType<SkinnedMeshRenderer>()) {
        if (!r->isVisible()) continue;
        // Weight 0 is the full shape; the authored start pose is 100.
        float shape =
            1 - std::clamp(r->GetBlendShapeWeight(0) / SkinnedMeshRenderer::kMaxWeight, 0.0f, 1.0f);
        add(*r, MeshRenderer::IsPrimitiveMesh(r->mesh) ? r->mesh : std::string("Body"), shape);
    }
}

bool SceneRenderer::Draw(World& world, float viewportHeight) {
    std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty() || !ok_) {
        glClearColor(kNoCameraColor.r, kNoCameraColor.g, kNoCameraColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return false;
    }
    Gather(world);
    bool first = true;
    for (Camera* camera : cameras) {
        if (first) {
            const Color& c = camera->clearColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            first = false;
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        DrawCamera(world, *camera, viewportHeight);
    }
    return true;
}

void SceneRenderer::DrawItems(std::vector<Item*>& items, bool sortByMesh) {
    if (sortByMesh) {
        std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
            return a->mesh != b->mesh ? a->mesh < b->mesh : a->texture < b->texture;
        });
    }
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i;
        run_.clear();
        while (j < items.size() && items[j]->mesh == items[i]->mesh &&
               items[j]->texture == items[i]->texture) {
            run_.push_back(items[j]->instance);
            ++j;
        }
        glBindTexture(GL_TEXTURE_2D, items[i]->texture);
        meshes_.Draw(items[i]->mesh, run_.data(), static_cast<int>(run_.size()));
        i = j;
    }
}

void SceneRenderer::DrawCamera(World& world, Camera& camera, float viewportHeight) {
    glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    Vector3 eye = camera.transform().position();

    std::vector<Item*> opaque, clear;
    for (Item& item : items_) {
        if (item.instance.color.w < 0.999f) {
            item.distance = glm::length(Vector3(item.instance.model[3]) - eye);
            clear.push_back(&item);
        } else {
            opaque.push_back(&item);
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // the editor's primitives are seen from inside too (planes)
    program_.Use();
    program_.Set("uViewProjection", viewProjection);
    program_.Set("uTexture", 0);
    program_.Set("uLightDirection", glm::normalize(Vector3(0.3f, -1.0f, 0.5f)));
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawItems(opaque, true);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!clear.empty()) {
        std::stable_sort(clear.begin(), clear.end(),
                         [](const Item* a, const Item* b) { return a->distance > b->distance; });
        program_.Use();
        DrawItems(clear, false);
    }
    DrawLinesAndParticles(world, viewProjection, eye);
    ui_.DrawWorldCanvases(world, viewProjection, viewportHeight);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawLinesAndParticles(World& world, const glm::mat4& viewProjection,
                                          Vector3 eye) {
    batch_.Begin(viewProjection, textures_.white());
    for (LineRenderer* line : world.FindObjectsOfType<LineRenderer>()) {
        if (!line->isVisible() || line->positionCount() < 2) continue;
        std::vector<Vector3> points = line->WorldPositions();
        if (line->loop) points.push_back(points.front());
        Color tint = line->EffectiveMaterial().color;
        size_t segments = points.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
            Vector3 a = points[i], b = points[i + 1];
            Vector3 along = b - a;
            if (glm::length(along) < 1e-6f) continue;
            Vector3 side = glm::cross(along, eye - (a + b) * 0.5f);
            if (glm::length(side) < 1e-6f) side = Vector3(0, 1, 0);
            side = glm::normalize(side);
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
    // a steady stream laid out from them, moving with the emitter's clock.
    GLuint dot = textures_.disc();
    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
        int alive = ps->particleCount();
        if (alive <= 0) continue;
        float rate = std::max(ps->lastEmissionRate(), ps->emissionRate.Mean());
        if (rate <= 0) rate = 10;
        float life = std::max(ps->startLifetime, 0.05f);
        alive = std::min({alive, static_cast<int>(rate * life) + 1, 200});
        const Transform& t = ps->transform();
        Vector3 origin = t.position();
        Vector3 forward = t.forward(), right = t.right(), up = t.up();
        Vector3 toEye = glm::normalize(eye - origin);
        Vector3 billboardRight = glm::cross(Vector3(0, 1, 0), toEye);
        if (glm::length(billboardRight) < 1e-4f) billboardRight = Vector3(1, 0, 0);
        billboardRight = glm::normalize(billboardRight);
        Vector3 billboardUp = glm::normalize(glm::cross(toEye, billboardRight));
        float phase = std::fmod(ps->time() * rate, 1.0f);
        for (int i = 0; i < alive; ++i) {
            float age = (static_cast<float>(i) + phase) / rate;
            if (age > life) break;
            unsigned h = static_cast<unsigned>(i) * 2654435761u;
            float a = static_cast<float>(h % 628) / 100.0f;
            float spread = static_cast<float>((h >> 10) % 100) / 100.0f * 0.45f;
            Vector3 dir =
                glm::normalize(forward + (right * std::cos(a) + up * std::sin(a)) * spread);
            Vector3 p = origin + dir * ps->startSpeed * age;
            float fade = 1 - age / life;
            float half = ps->startSize * 0.5f * (0.5f + 0.5f * fade);
            Color c = ps->startColor;
            Vector3 corners[4] = {p - billboardRight * half - billboardUp * half,
                                  p + billboardRight * half - billboardUp * half,
                                  p + billboardRight * half + billboardUp * half,
                                  p - billboardRight * half + billboardUp * half};
            batch_.Quad(corners, dot, {c.r, c.g, c.b, c.a * fade});
        }
    }
    batch_.End();
}

}  // namespace bt
