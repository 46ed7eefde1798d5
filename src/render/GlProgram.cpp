/*
 * Gives a pair of shader sources as one linked program, read from a binary kept on disk or else
 * compiled, and sets that program's uniforms. Build names the kept file by a fingerprint of
 * sources and driver, tries ReadKept first, and after a miss compiles, links and hands the result
 * to Keep. The kept folder is shared by all programs and has to be set before Build to have an
 * effect. The setters find their uniform through Location, and because glUniform calls act on the
 * program in use, Use comes before Set.
 */
#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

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

// A static inside the function is built at its first use, so the folder can be set at any point of
// the start.
std::filesystem::path& KeptFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Programs are kept by this file's shaders and the driver that built them (FNV-1a, the same on
// every run).
std::uint64_t Fingerprint(std::string_view vertexSource, std::string_view fragmentSource) {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](std::string_view text) {
        // Read as unsigned, so a byte above 127 is not widened with its sign into the upper bits
        // of h.
        for (unsigned char c : text) {
            h ^= c;
            h *= 1099511628211ull;
        }
        // Without this byte "ab" then "c" would hash the same as "a" then "bc".
        h ^= 0xff;  // ends each part, so the split between them counts
        h *= 1099511628211ull;
    };
    // A changed driver string changes the fingerprint and with it the file name, so the older
    // binary is simply not looked up.
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        // glGetString gives null on an error; an empty part is mixed in instead, still with its
        // end byte.
        mix(text ? text : "");
    }
    // Compile puts this line before both sources, so it belongs to what was built.
    mix(kVersionLine);
    mix(vertexSource);
    mix(fragmentSource);
    return h;
}

// The folder is tested first, so without one the driver is asked nothing. The later tests need a
// current context.
bool CanKeepPrograms() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    if (KeptFolder().empty()) return false;
    // epoxy gives the version as ten times major plus minor: a 3.3 context is 33 and needs the
    // extension, while 4.1 has program binaries in its core.
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        return false;
    // A driver may have the calls and still offer no format, and then there is nothing to save.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
#endif
}

// Returns a shader the caller must delete, or 0 with the driver's log in error.
GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
    // A source that still names its own version has it replaced.
    if (source.rfind("#version", 0) == 0) {
        // "#version 330\nvoid main()" leaves "void main()"; a source that is one version line
        // without a line break leaves nothing.
        size_t end = source.find('\n');
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    }
    std::string full = std::string(kVersionLine) + std::string(source);
    GLuint shader = glCreateShader(kind);
    const char* text = full.data();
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

// The GL context that holds the program must still be current here.
GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

void GlProgram::KeepBuiltProgramsIn(std::filesystem::path folder) {
    KeptFolder() = std::move(folder);
}

// The file is the binary's format as a raw GLenum, then the driver's bytes. On failure program_ is
// 0 again, so Build can go on to compile.
bool GlProgram::ReadKept(const std::filesystem::path& file) {
#ifndef __EMSCRIPTEN__
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GLenum format = 0;
    // A file no longer than the format itself holds no binary.
    if (bytes.size() <= sizeof format) return false;
    std::memcpy(&format, bytes.data(), sizeof format);
    program_ = glCreateProgram();
    glProgramBinary(program_, format, bytes.data() + sizeof format,
                    static_cast<GLsizei>(bytes.size() - sizeof format));
    GLint ok = 0;
    // The driver reports a refused binary as a failed link, so this check covers damaged files
    // too.
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    glDeleteProgram(program_);
    program_ = 0;
#else
    (void)file;
#endif
    return false;
}

void GlProgram::Keep(const std::filesystem::path& file) const {
#ifndef __EMSCRIPTEN__
    GLint length = 0;
    glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH, &length);
    GLenum format = 0;
    if (length <= 0) return;
    // Room for the format and the longest binary; the string is cut to the written length further
    // down.
    std::string bytes(sizeof format + static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    glGetProgramBinary(program_, length, &written, &format, bytes.data() + sizeof format);
    if (written <= 0) return;
    // The format is known only after glGetProgramBinary, so the head of the file is filled in
    // last.
    std::memcpy(bytes.data(), &format, sizeof format);
    bytes.resize(sizeof format + static_cast<size_t>(written));
    // Written aside and renamed into place: a start reading it at the same time sees all or
    // nothing. A folder that cannot be written only costs the next start its build.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path aside = file;
    // The object's address keeps two programs of one process from writing the same aside file.
    aside += "." + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".new";
    {
        // The stream lives in a block of its own, so it is closed before the rename.
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            out.close();
            std::filesystem::remove(aside, ec);
            return;
        }
    }
    std::filesystem::rename(aside, file, ec);
    if (ec) std::filesystem::remove(aside, ec);
#else
    (void)file;
#endif
}

bool GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
    std::filesystem::path kept;
    if (CanKeepPrograms()) {
        // 16 hex digits for 64 bits, and the ending zero.
        char name[17];
        std::snprintf(name, sizeof name, "%016llx",
                      static_cast<unsigned long long>(Fingerprint(vertexSource, fragmentSource)));
        kept = KeptFolder() / (std::string(name) + ".program");
        // A hit returns before any shader is compiled and leaves error as it was.
        if (ReadKept(kept)) return true;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
#ifndef __EMSCRIPTEN__
    // The hint counts only for a link that comes after it.
    if (!kept.empty()) glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Still attached, the shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    if (!kept.empty()) Keep(kept);
    return true;
}

// Looks up by string_view, so a known name costs no new string. An unknown uniform's -1 is
// remembered as well, and glUniform ignores that location.
GLint GlProgram::Location(const char* name) {
    auto found = locations_.find(std::string_view(name));
    if (found != locations_.end()) return found->second;
    GLint location = glGetUniformLocation(program_, name);
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, const glm::mat4& value) {
    // glm stores matrices by column as GL expects, so no transpose is asked for.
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
