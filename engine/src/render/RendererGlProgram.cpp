/*
 * Turns a vertex and a fragment body into one linked GL program, with the dialect's header put in
 * front of each body before it is compiled. A stage or link that fails is logged with the driver's
 * own text, its GL objects are deleted and the result is 0, so a caller has one value to test. The
 * GL context must be current throughout.
 */
#include "engine/core/Debug.hpp"
#include "render/RendererGl.hpp"

#include <string>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null, so 1 already means an empty log.
  if (length <= 1) return "(no log)";
  std::string log(static_cast<std::size_t>(length), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

GLuint Compile(GLenum stage, const ShaderSource& source, ShaderDialect dialect) {
  const bool vertex = stage == GL_VERTEX_SHADER;
  const std::string text = ComposeShader(dialect, vertex ? source.vertex : source.fragment);
  const GLuint shader = glCreateShader(stage);
  const char* code = text.c_str();
  glShaderSource(shader, 1, &code, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Debug::LogError("Renderer: the {} {} shader does not compile; its pass is skipped:\n{}",
                    source.name, vertex ? "vertex" : "fragment", InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint BuildProgram(const ShaderSource& source, ShaderDialect dialect) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, source, dialect);
  // A failed vertex stage skips the fragment stage, so one broken source logs one error. Past the
  // check below both shaders exist.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, source, dialect) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it together with the program, so nothing
  // else has to keep the two names.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Debug::LogError("Renderer: the {} shaders do not link; their pass is skipped:\n{}", source.name,
                    InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine
