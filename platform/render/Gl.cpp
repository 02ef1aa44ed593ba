/*
 * Compiles and links shader programs and puts GL errors into words. BuildProgram takes both stages
 * through Compile, links them, and throws with the driver's log when a step fails, so a program it
 * returns is linked. A GL context has to be current for all of it.
 */
#include "platform/render/Gl.h"

#include <stdexcept>
#include <vector>

namespace render {

// The compiler's or linker's log of a shader or program.
template <class GetIv, class GetLog>
static std::string InfoLog(GLuint id, GetIv getIv, GetLog getLog) {
    // The length counts the closing zero; at least one zeroed byte is kept so an empty log still
    // reads as a string.
    GLint len = 0;
    getIv(id, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
    getLog(id, len, nullptr, log.data());
    return log.data();
}

static GLuint Compile(GLenum kind, const char* src, const char* what) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        throw std::runtime_error(std::string(what) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log);
    }
    return s;
}

GLuint BuildProgram(const char* vs, const char* fs, const char* what) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, what);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, what);
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // This only marks them: attached shaders live on until the program is deleted, so it suits a
    // failed link too.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        throw std::runtime_error(std::string(what) + " program: " + log);
    }
    return p;
}

std::string GlErrorText() {
    // Reading an error flag also clears it, so the same one is not reported twice.
    const GLenum e = glGetError();
    switch (e) {
        case GL_NO_ERROR: return "";
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default: return "GL error " + std::to_string(e);
    }
}

}  // namespace render
