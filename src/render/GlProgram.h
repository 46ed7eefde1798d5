#pragma once
// A linked OpenGL shader program with its uniform locations looked up once by name. Where the
// host names a folder for them, built programs are kept there as the driver's own binaries and
// read back on the next start: compiling the shaders is a good part of a start's first frame on
// a software driver. A kept binary the driver refuses (a new driver, a damaged file) is built
// from source again and kept anew.

#include <epoxy/gl.h>

#include <filesystem>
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

    // The folder for built programs (empty: none are kept, the default).
    static void KeepBuiltProgramsIn(std::filesystem::path folder);

    // Compiles and links, or reads the kept binary; false with the driver's message in error.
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
    // The kept binary of these sources, if the driver takes it.
    bool ReadKept(const std::filesystem::path& file);
    void Keep(const std::filesystem::path& file) const;

    GLuint program_ = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace bt
