/*
 * Opens a single GLFW window with an OpenGL context and turns GLFW's C callbacks into the engine's
 * own keys, buttons and positions. GLFW calls the static On... functions, which find their Window
 * through the window's user pointer and hand the event to the matching handler; an event with no
 * handler or no engine equivalent is dropped. Until Open succeeds, polling and swapping do
 * nothing, sizes are zero and ShouldClose is true. The last error text and anyWindowOpen are
 * shared by all Window objects, because GLFW's own state is global too.
 */
#include "engine/app/Window.hpp"

#include "engine/core/Debug.hpp"

#include "app/GlContext.hpp"

#include <optional>
#include <string>

namespace engine {
namespace {

// GLFW reports errors through a global callback; Open quotes the latest one in its own line.
std::string& LastGlfwError() {
  static std::string message;
  return message;
}

// Spans all Window objects: a second window's Close would call glfwTerminate and destroy the first
// one's window as well.
bool anyWindowOpen = false;

void OnGlfwError(int code, const char* description) {
  LastGlfwError() = fmt::format("{} (GLFW error 0x{:x})", description ? description : "?", code);
  // While opening, Open reports the failure itself; afterwards nobody else would.
  if (anyWindowOpen) Debug::LogWarning("Window: {}", LastGlfwError());
}

// Letters and digits are mapped by offset, so Key must start with A to Z at 0 to 25 and keep its
// digits consecutive from Num0. GLFW_KEY_C is 67 and GLFW_KEY_A is 65, which gives Key value 2.
std::optional<Key> KeyFromGlfw(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<Key>(key - GLFW_KEY_A);
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + key - GLFW_KEY_0);
  switch (key) {
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return Key::Enter;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    default: return std::nullopt;
  }
}

std::optional<PointerButton> ButtonFromGlfw(int button) {
  switch (button) {
    case GLFW_MOUSE_BUTTON_LEFT: return PointerButton::Primary;
    case GLFW_MOUSE_BUTTON_RIGHT: return PointerButton::Secondary;
    case GLFW_MOUSE_BUTTON_MIDDLE: return PointerButton::Middle;
    default: return std::nullopt;
  }
}

Window* Owner(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(int width, int height, const char* title) {
  if (window_ || anyWindowOpen) {
    Debug::LogError("Window: a window is already open; the engine drives one window at a time");
    return false;
  }
  if (width <= 0 || height <= 0) {
    Debug::LogError("Window: cannot open a window of {} x {} pixels", width, height);
    return false;
  }
  // Set before glfwInit, which GLFW allows, so that a failed start leaves its reason in
  // LastGlfwError.
  glfwSetErrorCallback(OnGlfwError);
  LastGlfwError().clear();
  if (!glfwInit()) {
    Debug::LogError("Window: no display to open a window on: {}", LastGlfwError());
    return false;
  }
  glfwDefaultWindowHints();
  GlContextHints();
  glfwWindowHint(GLFW_SAMPLES, 4);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  window_ = glfwCreateWindow(width, height, title ? title : "", nullptr, nullptr);
  if (!window_) {
    Debug::LogError("Window: cannot create a window with an {} context: {}", kGlContextName,
                    LastGlfwError());
    // Undoes glfwInit here, since Close returns early while window_ is null.
    glfwTerminate();
    return false;
  }
  anyWindowOpen = true;
  // The context must be current before the swap interval, the version check and the GL queries
  // below, which all act on the current context.
  glfwMakeContextCurrent(window_);
  glfwSwapInterval(1);
  if (GlContextVersion() < kGlContextMinimumVersion) {
    Debug::LogError("Window: the OpenGL context is version {}.{}; the renderer needs {}",
                    GlContextVersion() / 10, GlContextVersion() % 10, kGlContextName);
    Close();
    return false;
  }
  // Stores a raw pointer, so this object must stay at the same address while the window is open.
  glfwSetWindowUserPointer(window_, this);
  glfwSetCursorPosCallback(window_, OnCursorPos);
  glfwSetMouseButtonCallback(window_, OnMouseButton);
  glfwSetKeyCallback(window_, OnKey);
  glfwSetFramebufferSizeCallback(window_, OnFramebufferSize);
  glfwSetWindowCloseCallback(window_, OnClose);

  // The 4 samples asked for above are only a hint; this reads what the context really has.
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  const auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "?";
  };
  Debug::Log("Window: {} x {}, OpenGL {} on {}, {}x MSAA", width, height, text(GL_VERSION),
             text(GL_RENDERER), samples);
  return true;
}

// Does nothing the second time, so the destructor can follow an explicit Close.
void Window::Close() {
  if (!window_) return;
  glfwDestroyWindow(window_);
  window_ = nullptr;
  anyWindowOpen = false;
  glfwTerminate();
}

void Window::PollEvents() {
  if (window_) glfwPollEvents();
}

void Window::SwapBuffers() {
  if (window_) glfwSwapBuffers(window_);
}

bool Window::ShouldClose() const { return !window_ || glfwWindowShouldClose(window_); }

void Window::RequestClose() {
  if (window_) glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

// Measured in pixels, whereas windowSize and cursor positions use screen coordinates; the two
// differ on some high-density displays.
glm::ivec2 Window::framebufferSize() const {
  glm::ivec2 size{0};
  if (window_) glfwGetFramebufferSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::windowSize() const {
  glm::ivec2 size{0};
  if (window_) glfwGetWindowSize(window_, &size.x, &size.y);
  return size;
}

void Window::OnCursorPos(GLFWwindow* w, double x, double y) {
  auto* self = Owner(w);
  if (self && self->pointerMove_) self->pointerMove_({x, y});
}

void Window::OnMouseButton(GLFWwindow* w, int button, int action, int) {
  auto* self = Owner(w);
  const auto which = ButtonFromGlfw(button);
  if (!self || !which || !self->pointerButton_ || action == GLFW_REPEAT) return;
  // GLFW's button event carries no position, so the cursor is read here.
  glm::dvec2 position{0.0};
  glfwGetCursorPos(w, &position.x, &position.y);
  self->pointerButton_(*which, action == GLFW_PRESS, position);
}

// Repeats of a held key are dropped, so the handler gets presses and releases only.
void Window::OnKey(GLFWwindow* w, int key, int, int action, int) {
  auto* self = Owner(w);
  const auto which = KeyFromGlfw(key);
  if (!self || !which || !self->key_ || action == GLFW_REPEAT) return;
  self->key_(*which, action == GLFW_PRESS);
}

void Window::OnFramebufferSize(GLFWwindow* w, int width, int height) {
  auto* self = Owner(w);
  if (self && self->resize_) self->resize_({width, height});
}

void Window::OnClose(GLFWwindow* w) {
  auto* self = Owner(w);
  if (self && self->close_) self->close_();
}

}  // namespace engine
