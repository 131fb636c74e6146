/*
 * Static front for the UI state that UiModule holds. Submit and SetWorldCamera go through Get,
 * while the other calls that need the module use Existing and accept null: they then do nothing,
 * or return a null pointer, default counts or an empty list.
 */
#include "engine/ui/UiSystem.hpp"

#include "engine/ui/Font.hpp"
#include "engine/ui/IconAtlas.hpp"
#include "ui/UiModule.hpp"

namespace engine {

void UiSystem::Submit(Renderer& renderer) { UiModule::Get().Submit(renderer); }

void UiSystem::PrepareAtlases() {
  IconAtlas::Get().pixels();
  for (FontWeight weight : {FontWeight::Regular, FontWeight::Bold})
    if (const Font& font = Font::Get(weight); font.loaded()) font.AtlasPixels();
}

void UiSystem::ReleaseTextures() {
  if (UiModule* m = UiModule::Existing()) m->ReleaseTextures();
}

void UiSystem::SetWorldCamera(std::function<bool(UiCameraView&)> camera) {
  UiModule::Get().worldCamera = std::move(camera);
}

void UiSystem::Layout() {
  if (UiModule* m = UiModule::Existing()) m->LayoutAll();
}

Graphic* UiSystem::RaycastGraphic(glm::vec2 screenPixel) {
  const UiModule* m = UiModule::Existing();
  const UiModule::Element* hit = m ? m->Raycast(screenPixel) : nullptr;
  return hit ? hit->graphic.get() : nullptr;
}

Selectable* UiSystem::RaycastSelectable(glm::vec2 screenPixel) {
  const UiModule* m = UiModule::Existing();
  const UiModule::Element* hit = m ? m->Raycast(screenPixel) : nullptr;
  // Null both on a miss and when the graphic hit has no interactable owner; RaycastGraphic tells
  // the two apart.
  return hit ? hit->owner.get() : nullptr;
}

UiWorkCounts UiSystem::workCounts() {
  const UiModule* m = UiModule::Existing();
  return m ? m->work : UiWorkCounts{};
}

const std::vector<SpriteQuad>& UiSystem::lastSprites() {
  // Static because a reference to it is returned and must outlive the call.
  static const std::vector<SpriteQuad> none;
  const UiModule* m = UiModule::Existing();
  return m ? m->lastSprites : none;
}

}  // namespace engine
