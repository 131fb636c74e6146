#pragma once
// The OpenGL API and the context the window asks for. The desktop loads OpenGL 3.3 core through
// libepoxy; the browser has OpenGL ES 3.0 (WebGL 2) from emscripten, with nothing to load. The
// renderer speaks the subset both share, and picks its shader dialect from GlContextIsDesktop.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// WebGL 2 always multisamples a context asked to; the desktop's switch has no ES name.
#define GL_MULTISAMPLE 0x809D
#else
#include <epoxy/gl.h>
#endif
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace engine {

/// The context's version as major * 10 + minor.
inline int GlContextVersion() {
#ifdef __EMSCRIPTEN__
  return 30;
#else
  return epoxy_gl_version();
#endif
}

inline bool GlContextIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

/// The oldest version the renderer runs on, in GlContextVersion's form, and its name.
#ifdef __EMSCRIPTEN__
inline constexpr int kGlContextMinimumVersion = 30;
inline constexpr const char* kGlContextName = "OpenGL ES 3.0 (WebGL 2)";
#else
inline constexpr int kGlContextMinimumVersion = 33;
inline constexpr const char* kGlContextName = "OpenGL 3.3 core";
#endif

/// Whether textures can swizzle their channels (not in WebGL 2).
#ifdef __EMSCRIPTEN__
inline constexpr bool kGlContextHasSwizzle = false;
#else
inline constexpr bool kGlContextHasSwizzle = true;
#endif

/// GLFW's window hints for that context.
inline void GlContextHints() {
#ifdef __EMSCRIPTEN__
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
#else
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
#endif
}

}  // namespace engine
