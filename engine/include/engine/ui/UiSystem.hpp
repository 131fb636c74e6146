#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <vector>

#include "engine/render/RenderTypes.hpp"

namespace engine {

class Canvas;
class Graphic;
class Renderer;
class Selectable;

/// The camera world-space canvases are drawn with; see UiSystem::SetWorldCamera.
struct UiCameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
};

/// Lays out, hit-tests and draws every enabled Canvas.
///
/// At the start of each frame (after Input) it lays the canvases out at the current screen size
/// and hands a pointer press to the topmost element under the pointer: the last-drawn
/// raycast-target graphic whose rect holds the point, skipping disabled graphics, inactive
/// objects and subtrees under a CanvasGroup with alpha 0 or blocksRaycasts off. The press goes
/// to the Selectable that graphic belongs to, if any and if it can be pressed; a press on any
/// such graphic counts as over the UI (pressBeganOverUi), so the joystick and world taps ignore
/// it. Drags and the release go to the same Selectable.
///
/// Submit draws the UI into an open renderer frame: world-space canvases far to near, then
/// screen canvases by sort order, each tree in hierarchy order.
class UiSystem {
public:
  /// Submits every canvas's sprites to `renderer`, between its BeginFrame and EndFrame (after
  /// the 3D draws). The first call uploads the icon and font textures to that renderer; call
  /// ReleaseTextures before submitting to a renderer that replaced it.
  static void Submit(Renderer& renderer);
  static void ReleaseTextures();

  /// The one place world-space canvases learn the camera: the app sets a function filling in
  /// the view and projection of the camera that draws the frame (false when there is none).
  /// Without it world-space canvases are laid out but not drawn. Application::Reset clears it.
  static void SetWorldCamera(std::function<bool(UiCameraView&)> camera);

  /// Lays every canvas out now at the current screen size (UiSystem does it each frame; tests
  /// and code that reads rects right after building UI call it directly).
  static void Layout();
  /// The graphic that would take a press at `screenPixel` now, or null.
  static Graphic* RaycastGraphic(glm::vec2 screenPixel);
  /// The Selectable a press at `screenPixel` would go to now, or null.
  static Selectable* RaycastSelectable(glm::vec2 screenPixel);
  /// True from the frame a press began over a raycast-target graphic until the next press.
  static bool pressBeganOverUi();

  /// Sprites built by the last Submit, in drawing order (tests, benchmarks).
  static const std::vector<SpriteQuad>& lastSprites();
};

}  // namespace engine
