#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.hpp"

namespace engine {

/// The scene's sunlight, sky light and fog. The sun shines along its object's forward axis (+Z).
/// The frame uses the first enabled SunLight (in the order they were enabled); without one it
/// uses the renderer's default lighting, with fog in the camera's clear colour. Colours are
/// linear RGB (alpha unused).
class SunLight : public Behaviour {
public:
  glm::vec4 color{1.0f, 0.90f, 0.76f, 1.0f};
  float intensity = 0.9f;
  /// How much of the sunlight a shadow takes away, 0..1.
  float shadowStrength = 0.8f;
  /// Shadows fall within this many metres of the camera's follow target (or of the ground
  /// point at the centre of the screen).
  float shadowDistance = 25.0f;
  /// Hemispheric ambient: light from above in the sky colour, from below in the ground colour.
  glm::vec4 ambientSky{0.34f, 0.42f, 0.56f, 1.0f};
  glm::vec4 ambientGround{0.22f, 0.20f, 0.16f, 1.0f};
  /// Linear fog by distance from the camera in metres; none when fogEnd <= fogStart.
  glm::vec4 fogColor{0.32f, 0.62f, 0.90f, 1.0f};
  float fogStart = 40.0f;
  float fogEnd = 120.0f;

  /// The sun lighting the current frame, or nullptr.
  static SunLight* main();

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("color", &SunLight::color)("intensity", &SunLight::intensity)(
        "shadowStrength", &SunLight::shadowStrength)("shadowDistance", &SunLight::shadowDistance)(
        "ambientSky", &SunLight::ambientSky)("ambientGround", &SunLight::ambientGround)(
        "fogColor", &SunLight::fogColor)("fogStart", &SunLight::fogStart)("fogEnd",
                                                                        &SunLight::fogEnd);
  }
};

}  // namespace engine
