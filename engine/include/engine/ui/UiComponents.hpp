#pragma once

namespace engine {

/// Makes Canvas, RectTransform, CanvasGroup, Image, Text, Button, Slider, FloatingJoystick,
/// ScrollRect, Mask, VerticalLayoutGroup, HorizontalLayoutGroup and Toggle nameable in scene
/// files.
void RegisterUiComponents();

}  // namespace engine
