#pragma once
// A linked OpenGL shader program with its uniform locations looked up once by name.

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/runtime/Math.h"
#include "platform/services/NameHash.h"

namespace bt {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's message in error.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    void Use() const { glUseProgram(program_); }
    [[nodiscard]] GLuint id() const noexcept { return program_; }

    // --- uniforms (unknown names are ignored)
    void Set(const char* name, const glm::mat4& value);
    void Set(const char* name, Vector4 value);
    void Set(const char* name, Vector3 value);
    void Set(const char* name, float value);
    void Set(const char* name, int value);

  private:
    GLint Location(const char* name);

    GLuint program_ = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace bt
