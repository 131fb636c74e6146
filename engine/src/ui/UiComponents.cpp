/*
 * Makes the concrete UI component types known to ComponentRegistry in one call. Slider and Toggle
 * are listed but their base Selectable is not, since it only contributes its fields through their
 * Fields methods. A new UI component that should be found through the registry needs its own line
 * here.
 */
#include "engine/ui/UiComponents.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/FloatingJoystick.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace engine {

void RegisterUiComponents() {
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<CanvasGroup>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<Slider>();
  ComponentRegistry::Register<FloatingJoystick>();
  ComponentRegistry::Register<ScrollRect>();
  ComponentRegistry::Register<Mask>();
  ComponentRegistry::Register<VerticalLayoutGroup>();
  ComponentRegistry::Register<HorizontalLayoutGroup>();
  ComponentRegistry::Register<Toggle>();
}

}  // namespace engine
