#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <vector>

#include "engine/core/EngineModule.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

class Canvas;
class FloatingJoystick;
class GameObject;
class Renderer;
class Selectable;

/// The state behind UiSystem, owned by the frame loop so Application::Reset clears it.
class UiModule final : public EngineModule {
public:

  static UiModule& Get();
  static UiModule* Existing() { return Modules::Find<UiModule>(); }

  ModuleOrder order() const override { return ModuleOrder::Ui; }
  void BeginFrame() override;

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
    bool hittable = false;
    GraphicDraw draw;
  };
  const Element* Raycast(glm::vec2 screenPixel) const;

  std::function<bool(UiCameraView&)> worldCamera;
  bool pressBeganOverUi = false;
  std::vector<SpriteQuad> lastSprites;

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
  };
  void LayoutCanvas(Canvas& canvas);
  void Visit(GameObject& object, const Branch& parent, glm::vec2 origin, float unitsToPixels,
             bool isRoot);
  void HandlePointer();

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<FloatingJoystick>> joysticks_;
  std::vector<Element> elements_;
  Ref<Selectable> pressed_;
  Renderer* renderer_ = nullptr;
  UiTextures textures_;
};

}  // namespace engine
