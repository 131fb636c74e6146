#pragma once
#include <glm/glm.hpp>

#include <cstdint>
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

/// Work the UI did since Application::Reset, for benchmarks and tests: a frame where nothing
/// changed adds one layout pass and nothing else.
struct UiWorkCounts {
  /// Layouts of every canvas (once per frame, plus explicit UiSystem::Layout calls).
  std::uint64_t layoutPasses = 0;
  /// RectTransform rects worked out again because something about them changed.
  std::uint64_t rectsPlaced = 0;
  /// Text labels whose glyphs were laid out again.
  std::uint64_t textLayouts = 0;
};

/// Lays out, hit-tests and draws every enabled Canvas.
///
/// The canvases are laid out once per frame, at its end (after LateUpdate and the destruction
/// of objects, before rendering), at the current screen size, and at the start of a frame only
/// when a canvas came or went or the screen changed size since. Layout groups arrange their
/// children during it.
///
/// At the start of each frame (after Input) a pointer press goes to the topmost element under
/// the pointer as last laid out (what the player saw): the last-drawn raycast-target graphic
/// whose rect holds the point (and, under a Mask, that lies inside the mask), skipping disabled
/// graphics, inactive objects and subtrees under a CanvasGroup with blocksRaycasts off; a group
/// faded to alpha 0 still blocks. The press goes to the Selectable that graphic belongs to, if
/// any and if it can be pressed; a press on any such graphic is marked consumed in Input
/// (Input::pointerPressConsumed), so the joystick and world taps ignore it. Drags and the
/// release go to the same Selectable, unless the press lies in a ScrollRect and moves far
/// enough to become its drag.
///
/// Submit draws the UI into an open renderer frame: world-space canvases far to near, then
/// screen canvases by sort order, each tree in hierarchy order; graphics under a Mask are
/// clipped to it, and those wholly outside it are not drawn.
class UiSystem {
public:
  /// Submits every canvas's sprites to `renderer`, between its BeginFrame and EndFrame (after
  /// the 3D draws). The first call uploads the icon and font textures to that renderer; call
  /// ReleaseTextures before submitting to a renderer that replaced it.
  static void Submit(Renderer& renderer);
  static void ReleaseTextures();
  /// Reads (or, the first time, draws) the glyph and icon atlases the first Submit uploads, so
  /// a window's first frame finds them ready; safe on a worker while the main thread opens the
  /// window. Headless runs never need it.
  static void PrepareAtlases();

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

  /// What the UI has done so far (see UiWorkCounts).
  static UiWorkCounts workCounts();

  /// Sprites built by the last Submit, in drawing order (tests, benchmarks).
  static const std::vector<SpriteQuad>& lastSprites();
};

}  // namespace engine
