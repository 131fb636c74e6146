#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <vector>

#include "engine/core/EngineModule.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

class Canvas;
class FloatingJoystick;
class GameObject;
class Renderer;
class ScrollRect;
class Selectable;

/// The state behind UiSystem, owned by the frame loop so Application::Reset clears it.
class UiModule final : public EngineModule {
public:
  static UiModule& Get();
  static UiModule* Existing() { return Modules::Find<UiModule>(); }

  ModuleOrder order() const override { return ModuleOrder::Ui; }
  void BeginFrame() override;
  void EndFrame() override;

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddJoystick(FloatingJoystick& joystick);
  void RemoveJoystick(FloatingJoystick& joystick);

  void LayoutAll();
  void Submit(Renderer& renderer);
  void ReleaseTextures() { renderer_ = nullptr; textures_ = {}; }

  struct Element {
    Ref<Graphic> graphic;
    Ref<Selectable> owner;  // null, or the interactable Selectable the graphic belongs to
    Ref<ScrollRect> scroll;  // the nearest enabled ScrollRect above, which drags may go to
    bool hittable = false;
    bool drawn = true;
    bool clipped = false;
    glm::vec4 clip{0.0f};  // screen pixels, as screenRect; only when clipped
    GraphicDraw draw;
  };
  const Element* Raycast(glm::vec2 screenPixel) const;

  std::function<bool(UiCameraView&)> worldCamera;
  std::vector<SpriteQuad> lastSprites;
  UiWorkCounts work;

private:
  struct Branch {
    glm::vec4 rect{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec4 screenRect{0.0f};
    float pixelScale = 1.0f;
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
    Selectable* owner = nullptr;
    bool ownerInteractable = false;
    ScrollRect* scroll = nullptr;
    bool clipped = false;
    glm::vec4 clip{0.0f};
  };
  void Visit(GameObject& object, const Branch& parent, glm::vec2 origin, float unitsToPixels, bool isRoot);
  void HandlePointer();
  void BeginPress();
  void FollowScrollDrag(bool released);

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<FloatingJoystick>> joysticks_;
  std::vector<Element> elements_;
  Ref<Selectable> pressed_;
  // The scroll view under the current press, and whether the press has become its drag.
  Ref<ScrollRect> pressScroll_;
  bool scrollDragging_ = false;
  // Canvases came or went, or the screen changed size, since the last layout.
  bool layoutStale_ = true;
  glm::ivec2 laidOutScreen_{0};
  Renderer* renderer_ = nullptr;
  UiTextures textures_;
};

}  // namespace engine
