/*
 * Turns triangles gathered one shape at a time into a short list of GL draws. Quad, Rect and
 * Triangle all end in Add, which moves the vertices through the current transform, stores them and
 * measures the shape's box on screen. Flush gives the shapes their draws through DrawOf, then
 * DrawAll copies the vertices out draw by draw and uploads them. Begin must come before the first
 * shape, since Add already uses its matrix and white texture.
 */
#include "render/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "platform/services/Log.h"

namespace bt {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aUnit;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out float vUnit;
void main() {
    vUv = aUv;
    vUnit = aUnit;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vUnit;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
out vec4 fragColor;
void main() {
    // A GPU takes one branch for a whole shape; the software rasteriser reads all four.
    vec4 texel;
    if (vUnit < 0.5) {
        texel = texture(uTexture0, vUv);
    } else if (vUnit < 1.5) {
        texel = texture(uTexture1, vUv);
    } else if (vUnit < 2.5) {
        texel = texture(uTexture2, vUv);
    } else {
        texel = texture(uTexture3, vUv);
    }
    fragColor = texel * vColor;
    if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace

QuadBatch::QuadBatch() {
    std::string error;
    if (!program_.Build(kVertex, kFragment, error)) Log::Error("interface shader: " + error);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // The vertex array object remembers that these are switched on. Their pointers are set in
    // DrawAll for each draw, since the offset into the stream buffer changes.
    for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    glBindVertexArray(0);
    vertices_.reserve(4096);
    shapes_.reserve(512);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Begin(const glm::mat4& viewProjection, GLuint white) {
    // Shapes gathered so far were measured under the old matrix and must be drawn with it, so they
    // go out before it is replaced.
    Flush();
    viewProjection_ = viewProjection;
    white_ = white;
}

void QuadBatch::Add(GLuint texture, const BatchVertex* vertices, size_t count) {
    // Texture 0 becomes the white texture here, so DrawOf can compare it like any other and
    // untextured shapes share its unit.
    Shape shape{texture == 0 ? white_ : texture, vertices_.size(), count, {0, 0}, {0, 0}, 0};
    constexpr float kFar = std::numeric_limits<float>::max();
    shape.low = {kFar, kFar};
    shape.high = {-kFar, -kFar};
    for (size_t i = 0; i < count; ++i) {
        BatchVertex v = vertices[i];
        v.position = Place(v.position);
        vertices_.push_back(v);
        glm::vec4 clip = viewProjection_ * glm::vec4(v.position, 1);
        if (clip.w <= 1e-6f) {
            // Behind the eye: its box on screen is unknown, so it overlaps everything.
            shape.low = {-kFar, -kFar};
            // Later vertices can't narrow this box again, as min and max run against the largest
            // floats.
            shape.high = {kFar, kFar};
            continue;
        }
        Vector2 at = Vector2(clip) / clip.w;
        shape.low = glm::min(shape.low, at);
        shape.high = glm::max(shape.high, at);
    }
    shapes_.push_back(shape);
}

void QuadBatch::Quad(const Vector3 corners[4], GLuint texture, Vector4 color, Vector4 uvRect) {
    // uvRect holds two opposite corners, (x, y) for the lower left and (z, w) for the upper right.
    // The quad is split along the diagonal from corner 0 to corner 2.
    Vector2 uv[4] = {
        {uvRect.x, uvRect.y}, {uvRect.z, uvRect.y}, {uvRect.z, uvRect.w}, {uvRect.x, uvRect.w}};
    BatchVertex v[6];
    int n = 0;
    for (int i : {0, 1, 2, 0, 2, 3}) v[n++] = {corners[i], uv[i], color};
    Add(texture, v, 6);
}

void QuadBatch::Rect(const bt::Rect& rect, GLuint texture, Vector4 color, Vector4 uvRect, float z) {
    Vector3 corners[4] = {{rect.x, rect.y, z},
                          {rect.x + rect.width, rect.y, z},
                          {rect.x + rect.width, rect.y + rect.height, z},
                          {rect.x, rect.y + rect.height, z}};
    Quad(corners, texture, color, uvRect);
}

void QuadBatch::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                         GLuint texture) {
    const BatchVertex v[3] = {a, b, c};
    Add(texture, v, 3);
}

// Looks from the last draw back for one that holds the texture, then checks that no shape already
// placed in a later draw touches this one. Say textures 1 to 4 fill draw 0 and texture 5 opened
// draw 1: a new shape of texture 1 clear of the fifth goes back to draw 0. If they overlap, joined
// returns to 2, meaning none, and the shape goes into draw 1, where its texture takes unit 1.
size_t QuadBatch::DrawOf(size_t shape) {
    const Shape& s = shapes_[shape];
    size_t draws = draws_.size();
    size_t joined = draws;
    for (size_t d = draws; d-- > 0;) {
        if (draws_[d].UnitOf(s.texture) >= 0) {
            joined = d;
            break;
        }
    }
    if (joined < draws) {
        // Touching boxes count as overlapping: only shapes clear of each other change order.
        for (size_t earlier = 0; earlier < shape; ++earlier) {
            const Shape& e = shapes_[earlier];
            if (e.draw > joined && e.low.x <= s.high.x && s.low.x <= e.high.x &&
                e.low.y <= s.high.y && s.low.y <= e.high.y) {
                joined = draws;
                break;
            }
        }
    }
    // Nothing comes after the last draw: a shape joins it in order.
    if (joined == draws && draws > 0 && draws_.back().used < kUnits) joined = draws - 1;
    if (joined == draws) draws_.emplace_back();
    Draw& draw = draws_[joined];
    if (draw.UnitOf(s.texture) < 0) draw.textures[draw.used++] = s.texture;
    return joined;
}

void QuadBatch::Flush() {
    if (shapes_.empty()) return;
    draws_.clear();
    // In order, since DrawOf reads the draw of the shapes before this one and may add to draws_.
    for (size_t i = 0; i < shapes_.size(); ++i) shapes_[i].draw = DrawOf(i);
    DrawAll();
    vertices_.clear();
    shapes_.clear();
}

void QuadBatch::DrawAll() {
    program_.Use();
    program_.Set("uViewProjection", viewProjection_);
    static constexpr const char* kSamplers[kUnits] = {"uTexture0", "uTexture1", "uTexture2",
                                                      "uTexture3"};
    for (int u = 0; u < kUnits; ++u) program_.Set(kSamplers[u], u);
    glBindVertexArray(vao_);
    for (size_t d = 0; d < draws_.size(); ++d) {
        const Draw& draw = draws_[d];
        drawn_.clear();
        // Shapes are taken in gathered order, so those that overlap within a draw still paint over
        // one another as they were added.
        for (const Shape& s : shapes_) {
            if (s.draw != d) continue;
            auto from = vertices_.begin() + static_cast<std::ptrdiff_t>(s.first);
            auto unit = static_cast<float>(draw.UnitOf(s.texture));
            for (auto v = from; v != from + static_cast<std::ptrdiff_t>(s.count); ++v) {
                drawn_.push_back(*v);
                drawn_.back().unit = unit;
            }
        }
        // Units a draw leaves free keep the white texture: the same driver state each time.
        for (int u = 0; u < kUnits; ++u) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
            glBindTexture(GL_TEXTURE_2D, u < draw.used ? draw.textures[u] : white_);
        }
        // The pointers below start at this byte offset and refer to the buffer bound to
        // GL_ARRAY_BUFFER. Nothing here binds one, so Append has to leave its own bound.
        size_t at = buffer_.Append(drawn_.data(), drawn_.size() * sizeof(BatchVertex));
        auto attribute = [at](GLuint index, GLint size, size_t offset) {
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                                  reinterpret_cast<const void*>(at + offset));
        };
        attribute(0, 3, offsetof(BatchVertex, position));
        attribute(1, 2, offsetof(BatchVertex, uv));
        attribute(2, 4, offsetof(BatchVertex, color));
        attribute(3, 1, offsetof(BatchVertex, unit));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(drawn_.size()));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);  // where the other drawing binds its textures
}

}  // namespace bt
