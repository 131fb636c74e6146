#pragma once

namespace engine {

class Renderer;
class Window;

/// Joins the engine's parts that meet only in a running game: the render module draws into
/// `renderer` with the UI over the 3D scene, world-space canvases and world taps see through
/// Camera::main(), and the window's pointer and keys (when there is a window) reach Input.
/// Application::Reset undoes all of it; `renderer` and `window` must outlive the next Reset.
void WireFrame(Renderer& renderer, Window* window);

}  // namespace engine
