#pragma once
// OpenGL ES 3.0: the one API the desktop window and the web build share.
#include <GLES3/gl3.h>

#include <string>

namespace render {

// A linked program from GLSL ES 3.00 sources; throws std::runtime_error with the compiler's log.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* what);
// The first GL error since the last call, as text ("" when none): for the window's debug checks.
std::string GlErrorText();

}  // namespace render
