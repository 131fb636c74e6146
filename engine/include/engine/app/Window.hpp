#pragma once
#include "engine/input/Keys.hpp"

#include <glm/vec2.hpp>

#include <functional>
#include <utility>

struct GLFWwindow;

namespace engine {

/// The game's one desktop window with an OpenGL 3.3 core context (4x MSAA, vsync). While open,
/// its context is current on the thread that opened it; the renderer draws into it. Callbacks
/// run inside PollEvents on that thread.
class Window {
public:
  /// Pointer position in window coordinates (pixels from the top-left corner, y down). Window
  /// and framebuffer pixels differ on high-density screens; see windowSize/framebufferSize.
  using PointerMoveCallback = std::function<void(glm::dvec2 position)>;
  using PointerButtonCallback =
      std::function<void(PointerButton button, bool pressed, glm::dvec2 position)>;
  /// Key repeats are not reported: one call on press, one on release.
  using KeyCallback = std::function<void(Key key, bool pressed)>;
  /// New framebuffer size in pixels (0 x 0 while minimised).
  using ResizeCallback = std::function<void(glm::ivec2 framebufferSize)>;
  /// The user asked to close the window; ShouldClose() is true from then on.
  using CloseCallback = std::function<void()>;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens a resizable window of `width` x `height` window pixels and makes its context current.
  /// Returns false, with one log line saying why, when there is no display, no OpenGL 3.3 core
  /// context, or a window is already open in this process.
  bool Open(int width, int height, const char* title);
  /// Destroys the window and its context; safe to call when not open.
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  /// Handles pending window events, calling the callbacks.
  void PollEvents();
  /// Shows the frame just drawn (waits for vsync).
  void SwapBuffers();
  /// True once the user asked to close the window (or RequestClose was called).
  bool ShouldClose() const;
  void RequestClose();

  glm::ivec2 framebufferSize() const;
  glm::ivec2 windowSize() const;

  void SetPointerMoveCallback(PointerMoveCallback callback) { pointerMove_ = std::move(callback); }
  void SetPointerButtonCallback(PointerButtonCallback callback) { pointerButton_ = std::move(callback); }
  void SetKeyCallback(KeyCallback callback) { key_ = std::move(callback); }
  void SetResizeCallback(ResizeCallback callback) { resize_ = std::move(callback); }
  void SetCloseCallback(CloseCallback callback) { close_ = std::move(callback); }

private:
  static void OnCursorPos(GLFWwindow* w, double x, double y);
  static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void OnFramebufferSize(GLFWwindow* w, int width, int height);
  static void OnClose(GLFWwindow* w);

  GLFWwindow* window_ = nullptr;
  PointerMoveCallback pointerMove_;
  PointerButtonCallback pointerButton_;
  KeyCallback key_;
  ResizeCallback resize_;
  CloseCallback close_;
};

}  // namespace engine
