/*
 * Builds a GL program from two shader sources and sets its uniforms by name. Build compiles both
 * stages through Compile, which puts the platform's version line in front, then links them. The
 * Set overloads share Location, which remembers each name's answer. They write to whichever
 * program is current, so Use has to come before them.
 */
#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace bt {

namespace {

// The one version line of every shader: GLSL 3.30 on the desktop, GLSL ES 3.00 (WebGL 2)
// in a browser, where floats and samplers also need a stated precision.
#ifdef __EMSCRIPTEN__
constexpr std::string_view kVersionLine =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n";
#else
constexpr std::string_view kVersionLine = "#version 330 core\n";
#endif

// Returns the shader, owned by the caller, or 0 with the stage name and the driver's log in error.
GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
    // A source that still names its own version has it replaced.
    if (source.rfind("#version", 0) == 0) {
        size_t end = source.find('\n');
        // Cuts the whole first line; a source that is nothing but that line becomes empty.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    }
    std::string full = std::string(kVersionLine) + std::string(source);
    GLuint shader = glCreateShader(kind);
    const char* text = full.data();
    // The explicit length means GL does not look for a terminating zero.
    auto length = static_cast<GLint>(full.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex shader is not attached to a program yet, so it must be freed here.
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only marks an attached shader for deletion; it lives on until the program lets go of it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program_);
        // Back to 0 so that the destructor does not delete the same name again.
        program_ = 0;
        return false;
    }
    return true;
}

// A name the program lacks is remembered as -1, which the glUniform calls silently ignore, so it
// is not asked for again either.
GLint GlProgram::Location(const char* name) {
    auto found = locations_.find(std::string_view(name));
    if (found != locations_.end()) return found->second;
    GLint location = glGetUniformLocation(program_, name);
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, const glm::mat4& value) {
    // GL_FALSE because glm already stores its matrices column by column, as GL expects.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, Vector4 value) {
    glUniform4f(Location(name), value.x, value.y, value.z, value.w);
}
void GlProgram::Set(const char* name, Vector3 value) {
    glUniform3f(Location(name), value.x, value.y, value.z);
}
void GlProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}
void GlProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}

}  // namespace bt
