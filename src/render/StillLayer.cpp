/*
 * Keeps the colour and depth of what is drawn between BeginKeeping and EndKeeping, and copies both
 * back into the viewport in Show. Holds tells beforehand whether the kept picture fits the
 * signature and the viewport's size. BeginKeeping stores the caller's framebuffer, viewport and
 * scissor state for EndKeeping to restore, so EndKeeping belongs only after a BeginKeeping that
 * returned true.
 */
#include "render/StillLayer.h"

#include <string>

#include "platform/services/Log.h"

namespace bt {

namespace {

// One triangle over the whole viewport, with no vertex buffer.
constexpr const char* kVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Pixel for pixel: the picture's colour and its depth, as they were drawn.
constexpr const char* kFragment = R"(
uniform sampler2D uColour;
uniform sampler2D uDepth;
uniform vec4 uOrigin;
out vec4 fragColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy - uOrigin.xy);
    fragColor = texelFetch(uColour, at, 0);
    gl_FragDepth = texelFetch(uDepth, at, 0).r;
}
)";

// Nonzero when the viewport has an area, which keeps empty textures from being asked for.
GLint CurrentViewport(GLint viewport[4]) {
    glGetIntegerv(GL_VIEWPORT, viewport);
    return viewport[2] > 0 && viewport[3] > 0;
}

}  // namespace

StillLayer::StillLayer() = default;

StillLayer::~StillLayer() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colour_);
    glDeleteTextures(1, &depth_);
    glDeleteVertexArrays(1, &vao_);
}

// built_ is set even if the shader fails, so a failed build is not tried again every frame.
bool StillLayer::Build() {
    // On first use, not at the start: a view that never keeps still pays nothing.
    built_ = true;
    std::string error;
    ok_ = program_.Build(kVertex, kFragment, error);
    if (!ok_) Log::Error("still layer shader: " + error);
    glGenVertexArrays(1, &vao_);
    return ok_;
}

// The names are generated once, and a new size only gives the textures new storage. drawnInto_
// must already be set, because it is bound again before returning.
bool StillLayer::Resize(int width, int height) {
    if (framebuffer_ && width == width_ && height == height_) return true;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &colour_);
        glGenTextures(1, &depth_);
    }
    auto texture = [](GLuint id, GLint format, GLenum layout, GLenum type, int w, int h) {
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    texture(colour_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
    texture(depth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawnInto_));
    if (!complete) {
        Log::Warning("still layer: no framebuffer of " + std::to_string(width) + " x " +
                     std::to_string(height) + "; every frame is drawn whole");
        ok_ = false;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

// Only the viewport's size counts, not its position, since Show subtracts the origin: with the
// viewport at (100, 50), pixel (100, 50) reads texel (0, 0).
bool StillLayer::Holds(std::uint64_t signature) const {
    GLint viewport[4];
    return ok_ && kept_ && signature == signature_ && CurrentViewport(viewport) &&
           viewport[2] == width_ && viewport[3] == height_;
}

bool StillLayer::BeginKeeping(const Color& background, std::uint64_t signature) {
    // Cleared first, so that a failure below leaves no old picture to be shown.
    kept_ = false;
    if (!built_ && !Build()) return false;
    if (!ok_ || !CurrentViewport(viewport_)) return false;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawnInto_);
    scissor_ = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (!Resize(viewport_[2], viewport_[3])) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    // The caller's scissor box is meant for its own framebuffer and would cut both the clear and
    // the drawing here.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    signature_ = signature;
    return true;
}

void StillLayer::EndKeeping() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawnInto_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    if (scissor_) glEnable(GL_SCISSOR_TEST);
    kept_ = true;
}

void StillLayer::Show() {
    GLint viewport[4];
    CurrentViewport(viewport);
    program_.Use();
    program_.Set("uColour", 0);
    program_.Set("uDepth", 1);
    program_.Set("uOrigin",
                 Vector4(static_cast<float>(viewport[0]), static_cast<float>(viewport[1]), 0, 0));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Depth is written only while the depth test is on, so the test stays enabled but passes
    // everything. Shapes drawn afterwards are then hidden correctly behind the kept ones.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glBindVertexArray(vao_);
    // Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), which covers the whole viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Blending is left off, and the depth test and depth writes on, for whatever draws next.
    glDepthFunc(GL_LEQUAL);
}

}  // namespace bt
