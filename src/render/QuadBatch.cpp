#include "render/QuadBatch.h"

#include <cstddef>

#include "platform/services/Log.h"

namespace bt {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
    if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace

QuadBatch::QuadBatch() {
    std::string error;
    if (!program_.Build(kVertex, kFragment, error)) Log::Error("interface shader: " + error);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glBindVertexArray(0);
    vertices_.reserve(4096);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Begin(const glm::mat4& viewProjection, GLuint white) {
    Flush();
    viewProjection_ = viewProjection;
    white_ = white;
    texture_ = white;
}

void QuadBatch::Use(GLuint texture) {
    if (texture == 0) texture = white_;
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
}

void QuadBatch::Quad(const Vector3 corners[4], GLuint texture, Vector4 color, Vector4 uvRect) {
    Use(texture);
    Vector2 uv[4] = {
        {uvRect.x, uvRect.y}, {uvRect.z, uvRect.y}, {uvRect.z, uvRect.w}, {uvRect.x, uvRect.w}};
    Vector3 placed[4] = {Place(corners[0]), Place(corners[1]), Place(corners[2]),
                         Place(corners[3])};
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({placed[i], uv[i], color});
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
    Use(texture);
    for (const BatchVertex* v : {&a, &b, &c})
        vertices_.push_back({Place(v->position), v->uv, v->color});
}

void QuadBatch::Flush() {
    if (vertices_.empty()) return;
    program_.Use();
    program_.Set("uViewProjection", viewProjection_);
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    size_t at = buffer_.Append(vertices_.data(), vertices_.size() * sizeof(BatchVertex));
    auto attribute = [at](GLuint index, GLint size, size_t offset) {
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                              reinterpret_cast<const void*>(at + offset));
    };
    attribute(0, 3, offsetof(BatchVertex, position));
    attribute(1, 2, offsetof(BatchVertex, uv));
    attribute(2, 4, offsetof(BatchVertex, color));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
    ++drawCalls_;
}

}  // namespace bt
