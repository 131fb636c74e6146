#pragma once

namespace engine {

/// Makes Canvas, RectTransform, CanvasGroup, Image, Text, Button, Slider and FloatingJoystick
/// nameable in scene files.
void RegisterUiComponents();

}  // namespace engine
