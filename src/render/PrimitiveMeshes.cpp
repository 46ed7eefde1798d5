/*
 * Builds the built-in shapes on the CPU, puts each mesh in a vertex array of its own and draws
 * meshes by number. Find looks a name up and, on a miss, has BuildVertices fill a Builder and
 * passes the result to Upload; a model's geometry goes to Upload directly. Both share one name
 * map, and a number is the mesh's place in a list that only grows, so it holds for the life of the
 * object. Make sets the per-vertex attributes once, while Draw points the per-instance ones at
 * freshly appended data. Uploading, drawing and destruction need a current GL context.
 */
#include "render/PrimitiveMeshes.h"

#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

namespace bt {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects several shapes into one mesh: each shape appends its vertices and numbers its triangles
// from where they start, so shapes can be added in any order.
struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;

    // Returns the new vertex's number for use in indices. Tint and glow keep their defaults, white
    // and zero, so they change nothing in the instance's colour.
    unsigned Add(Vector3 p, Vector3 n, Vector2 uv) {
        vertices.push_back({p, n, uv, {0, 0, 0}});
        return static_cast<unsigned>(vertices.size() - 1);
    }

    // A quad with corners a b c d (counter-clockwise seen from the normal's side).
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        // Add numbers vertices in sequence, so the corners are i to i + 3; the two triangles share
        // the diagonal from a to c.
        unsigned i = Add(a, n, {0, 0});
        Add(b, n, {1, 0});
        Add(c, n, {1, 1});
        Add(d, n, {0, 1});
        indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }

    // Each face gets four vertices of its own, 24 in all, because a corner shared between faces
    // could hold only one normal and the edges would shade round.
    void Box(Vector3 center, Vector3 size) {
        Vector3 h = size * 0.5f;
        auto P = [&](float x, float y, float z) {
            return center + Vector3(x * h.x, y * h.y, z * h.z);
        };
        Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), {0, 0, 1});
        Quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), {0, 0, -1});
        Quad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), {1, 0, 0});
        Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), {-1, 0, 0});
        Quad(P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1), {0, 1, 0});
        Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), {0, -1, 0});
    }

    // A sphere, or a capsule when stretch > 0 (the hemispheres pulled apart along y).
    void Sphere(Vector3 center, Vector3 radii, float stretch = 0, int rings = 12,
                int segments = 16) {
        unsigned base = static_cast<unsigned>(vertices.size());
        for (int r = 0; r <= rings; ++r) {
            float v = static_cast<float>(r) / rings;
            float phi = v * kPi;
            float y = -std::cos(phi);
            float ring = std::sin(phi);
            // Moves the lower half down and the upper half up. For the capsule (radius 0.5,
            // stretch 0.5) the poles land at -1 and 1, and ring 5 of 12, at y about -0.26, lands
            // at about -0.63.
            float offset = stretch * (y < 0 ? -1.0f : (y > 0 ? 1.0f : 0.0f));
            // The cosine at the equator is not exactly zero in floats, so without this the middle
            // ring would jump to one end. It is the equator only when rings is even.
            if (r == rings / 2) offset = 0;
            // One vertex more than there are segments: the last repeats the first one's place with
            // u = 1, so the texture does not run backwards across the seam.
            for (int s = 0; s <= segments; ++s) {
                float u = static_cast<float>(s) / segments;
                float theta = u * 2 * kPi;
                Vector3 n(ring * std::cos(theta), y, ring * std::sin(theta));
                Vector3 p = center + Vector3(n.x * radii.x, n.y * radii.y + offset, n.z * radii.z);
                Add(p, n, {u, v});
            }
        }
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                // a is on this ring and b straight above it on the next. With 16 segments and base
                // 0, ring 1 starts at a = 17 and b = 34, giving triangles 17 34 18 and 18 34 35.
                unsigned a = base + r * (segments + 1) + s;
                unsigned b = a + segments + 1;
                indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        }
    }

    void Cylinder(Vector3 center, float radius, float height, int segments = 16) {
        float h = height / 2;
        unsigned base = static_cast<unsigned>(vertices.size());
        // The wall's vertices go in pairs, bottom then top, with the seam pair repeated for u = 1.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float theta = u * 2 * kPi;
            Vector3 n(std::cos(theta), 0, std::sin(theta));
            Add(center + Vector3(n.x * radius, -h, n.z * radius), n, {u, 0});
            Add(center + Vector3(n.x * radius, h, n.z * radius), n, {u, 1});
        }
        for (int s = 0; s < segments; ++s) {
            // Even offsets are bottom vertices and odd ones top, so the first wall segment is
            // triangles 0 1 2 and 2 1 3.
            unsigned a = base + s * 2;
            indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
        }
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0, side, 0);
            unsigned c = Add(center + Vector3(0, side * h, 0), n, {0.5f, 0.5f});
            for (int s = 0; s <= segments; ++s) {
                float theta = static_cast<float>(s) / segments * 2 * kPi;
                Add(center + Vector3(std::cos(theta) * radius, side * h, std::sin(theta) * radius),
                    n, {0.5f + std::cos(theta) / 2, 0.5f + std::sin(theta) / 2});
            }
            for (int s = 0; s < segments; ++s)
                indices.insert(indices.end(), {c, c + 1 + s, c + 2 + s});
        }
    }
};

// The character: a standing figure two units tall centred on its origin. `bulk` 0 is the slim
// start pose, 1 the full shape (broad chest, thick arms and legs).
void Figure(Builder& b, float bulk) {
    // Bulk may change sizes and places only, never which shapes are added or their order: the
    // blend shape pairs the vertices of two figures by number.
    float chest = 0.55f + 0.35f * bulk;
    float arm = 0.09f + 0.08f * bulk;
    float leg = 0.11f + 0.06f * bulk;
    b.Sphere({0, 0.78f, 0}, {0.2f, 0.22f, 0.2f});               // head
    b.Box({0, 0.28f, 0}, {chest, 0.7f, 0.28f + 0.14f * bulk});  // torso
    b.Box({0, -0.12f, 0}, {0.5f + 0.1f * bulk, 0.2f, 0.26f});   // hips
    // Puts the arm's inner side against the torso at any bulk: 0.275 + 0.09 = 0.365 when slim,
    // 0.45 + 0.17 = 0.62 when full.
    float shoulder = chest / 2 + arm;
    for (float side : {-1.0f, 1.0f}) {
        b.Sphere({side * shoulder, 0.3f, 0}, {arm, 0.33f, arm}, 0.05f);  // arms
        b.Sphere({side * 0.14f, -0.6f, 0}, {leg, 0.42f, leg}, 0.05f);    // legs
    }
}

}  // namespace

std::vector<MeshVertex> PrimitiveMeshes::BuildVertices(std::string_view mesh,
                                                       std::vector<unsigned>& indices) {
    Builder b;
    if (mesh == "Sphere") {
        b.Sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    } else if (mesh == "Cylinder") {
        b.Cylinder({0, 0, 0}, 0.5f, 2);
    } else if (mesh == "Capsule") {
        b.Sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0.5f);
    } else if (mesh == "Plane") {
        b.Quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
        // Replaces the corner uvs so that u follows x and v follows z, each running from 0 at -5
        // to 1 at 5.
        for (auto& v : b.vertices) v.uv = {v.position.x / 10 + 0.5f, v.position.z / 10 + 0.5f};
    } else if (mesh == "Quad") {
        b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    } else if (mesh == "Body") {
        Figure(b, 0);
        Builder full;
        Figure(full, 1);
        // Each delta leads from the slim place to the full one: a torso corner at x = 0.275 goes
        // to 0.45, a delta of 0.175. Normals are not blended.
        for (size_t i = 0; i < b.vertices.size() && i < full.vertices.size(); ++i) {
            b.vertices[i].shapeDelta = full.vertices[i].position - b.vertices[i].position;
        }
    } else {
        b.Box({0, 0, 0}, {1, 1, 1});
    }
    indices = std::move(b.indices);
    // A member of a local is not moved by a plain return, so without std::move the vertices would
    // be copied.
    return std::move(b.vertices);
}

PrimitiveMeshes::PrimitiveMeshes() = default;

PrimitiveMeshes::~PrimitiveMeshes() {
    for (Gpu& gpu : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
}

int PrimitiveMeshes::Find(std::string_view mesh) {
    if (auto known = ids_.find(mesh); known != ids_.end()) return known->second;
    std::string key(mesh);
    // Turns any other name into "Cube" before the second lookup, so all unknown names share one
    // uploaded cube.
    if (key != "Sphere" && key != "Cylinder" && key != "Capsule" && key != "Plane" &&
        key != "Quad" && key != "Body") {
        key = "Cube";
    }
    int id = 0;
    if (auto found = ids_.find(key); found != ids_.end()) {
        id = found->second;
    } else {
        std::vector<unsigned> indices;
        std::vector<MeshVertex> vertices = BuildVertices(key, indices);
        id = Upload(key, vertices, indices);
    }
    ids_.emplace(std::string(mesh), id);  // an unknown name finds the cube at once next time
    return id;
}

int PrimitiveMeshes::Upload(const std::string& key, const std::vector<MeshVertex>& vertices,
                            const std::vector<unsigned>& indices, bool closed) {
    // A key already in the map wins and the geometry passed in is ignored. That includes names
    // Find has mapped to the cube, so a model's mesh must be uploaded before Find is asked for its
    // key.
    if (auto found = ids_.find(key); found != ids_.end()) return found->second;
    meshes_.push_back(Make(vertices, indices));
    meshes_.back().closed = closed;
    int id = static_cast<int>(meshes_.size() - 1);
    ids_.emplace(key, id);
    return id;
}

PrimitiveMeshes::Gpu PrimitiveMeshes::Make(const std::vector<MeshVertex>& vertices,
                                           const std::vector<unsigned>& indices) {
    Gpu gpu;
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound at this point; the draw calls
    // then need no index buffer of their own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    auto attribute = [](GLuint index, GLint size, GLsizei stride, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    attribute(3, 3, sizeof(MeshVertex), offsetof(MeshVertex, shapeDelta));
    // Locations 4 to 11 belong to the instance data, so these per-vertex values come after them.
    attribute(12, 4, sizeof(MeshVertex), offsetof(MeshVertex, tint));
    attribute(13, 3, sizeof(MeshVertex), offsetof(MeshVertex, glow));

    for (GLuint i = 4; i <= 11; ++i) {
        // A buffer from the start: a mesh drawn one instance at a time before any instanced
        // draw still has every enabled array backed.
        attribute(i, 4, sizeof(MeshVertex), 0);
        // Advances once per instance instead of once per vertex. The vertex array keeps this
        // setting, so Draw only has to change the pointers.
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    return gpu;
}

void PrimitiveMeshes::Draw(int mesh, const MeshInstance* instances, int count) {
    // An empty run or a number that names no mesh draws nothing and leaves the counters as they
    // were.
    if (count <= 0 || mesh < 0 || mesh >= static_cast<int>(meshes_.size())) return;
    const Gpu& gpu = meshes_[static_cast<size_t>(mesh)];
    glBindVertexArray(gpu.vao);
    // Gives the byte offset of this run's instances. Draw binds no array buffer itself, so the
    // pointers set below read from the one bound when Append returns.
    size_t at = instances_.Append(instances, static_cast<size_t>(count) * sizeof(MeshInstance));
    // Per instance: the model matrix in four columns, colour, uv transform, emission, shape.
    auto attribute = [at](GLuint index, GLint size, size_t offset) {
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(at + offset));
    };
    // A matrix attribute takes four locations, one per column: column 2 is location 6, two Vector4
    // into the matrix.
    for (GLuint column = 0; column < 4; ++column) {
        attribute(4 + column, 4, offsetof(MeshInstance, model) + column * sizeof(Vector4));
    }
    attribute(8, 4, offsetof(MeshInstance, color));
    attribute(9, 4, offsetof(MeshInstance, uvOffsetScale));
    attribute(10, 4, offsetof(MeshInstance, emission));
    attribute(11, 1, offsetof(MeshInstance, shapeFactor));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
    ++drawCalls_;
    shapesDrawn_ += count;
}

// Leaves the instance attributes as Make or the last Draw set them, so the program in use must not
// depend on them. It counts as one draw call and one shape.
void PrimitiveMeshes::DrawOne(int mesh) {
    if (mesh < 0 || mesh >= static_cast<int>(meshes_.size())) return;
    const Gpu& gpu = meshes_[static_cast<size_t>(mesh)];
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    ++shapesDrawn_;
}

}  // namespace bt
