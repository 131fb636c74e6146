#include <array>
#include <string>

#include "render/models/ModelAssembler.hpp"
#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"

namespace engine::models {
namespace {

// Markers are drawn in the instance tint, so they are white, with a see-through fill where the
// zone's ground should show.
const PartOptions kTinted{"", false, true};
constexpr float kFillAlpha = 0.35f;
constexpr float kThickness = 0.02f;

// A 1 m radius ring lying on the ground.
Model CatchZoneRing() {
  ModelAssembler m("CatchZoneRing", Rig::Static);
  m.Part("rim", "", {}, kTinted).Ring(At(0.0f, 0.5f * kThickness, 0.0f), 0.86f, 1.0f, kThickness, 48, palette::White());
  m.Part("fill", "", {}, kTinted)
      .Ring(At(0.0f, 0.25f * kThickness, 0.0f), 0.0f, 0.86f, 0.5f * kThickness, 48, Srgb(0xFFFFFF, kFillAlpha));
  return m.Finish();
}

// A 1 m square plate with a raised border and a coin in the middle.
Model PaymentZonePlate() {
  ModelAssembler m("PaymentZonePlate", Rig::Static);
  MeshBuilder rim = m.Part("rim", "", {}, kTinted);
  for (float s : {1.0f, -1.0f}) {
    rim.Box(At(s * 0.46f, 0.02f, 0.0f), {0.08f, 0.04f, 1.0f}, palette::White(), 0.01f);
    rim.Box(At(0.0f, 0.02f, s * 0.46f), {0.84f, 0.04f, 0.08f}, palette::White(), 0.01f);
  }
  rim.Cylinder(At(0.0f, 0.02f, 0.0f), 0.2f, 0.2f, 0.03f, 20, palette::White());
  m.Part("fill", "", {}, kTinted)
      .Box(At(0.0f, 0.005f, 0.0f), {0.84f, 0.01f, 0.84f}, Srgb(0xFFFFFF, kFillAlpha), 0.0f);
  return m.Finish();
}

// A 1 m radius ring of separate ticks around a thin rim, so the game can light ticks as loading
// progresses (tick i is part "tick_<i>", clockwise from +Z seen from above).
Model LoadingRing() {
  ModelAssembler m("LoadingRing", Rig::Static);
  m.Part("rim", "", {}, kTinted).Ring(At(0.0f, 0.5f * kThickness, 0.0f), 0.94f, 1.0f, kThickness, 48, palette::White());
  constexpr int kTicks = 12;
  for (int i = 0; i < kTicks; ++i) {
    const float degrees = -360.0f * static_cast<float>(i) / kTicks;
    m.Part("tick_" + std::to_string(i), "", {}, kTinted)
        .Box(RotY(degrees) * At(0.0f, kThickness, 0.8f), {0.16f, 2.0f * kThickness, 0.18f}, palette::White(), 0.01f);
  }
  return m.Finish();
}

// Floating markers have their tip at the pivot; the game hangs them above what they point at.
Model ArrowMarker() {
  ModelAssembler m("ArrowMarker", Rig::Static);
  MeshBuilder arrow = m.Part("arrow", "", {}, kTinted);
  arrow.Cone(At(0.0f, 0.2f, 0.0f) * RotX(180.0f), 0.28f, 0.4f, 8, palette::White());
  arrow.Box(At(0.0f, 0.6f, 0.0f), {0.2f, 0.45f, 0.2f}, palette::White(), 0.03f);
  return m.Finish();
}

Model PinMarker() {
  ModelAssembler m("PinMarker", Rig::Static);
  MeshBuilder pin = m.Part("pin", "", {}, kTinted);
  pin.Cone(At(0.0f, 0.25f, 0.0f) * RotX(180.0f), 0.2f, 0.5f, 10, palette::White());
  pin.Sphere(At(0.0f, 0.62f, 0.0f), 0.3f, 2, palette::White());
  pin.Sphere(At(0.0f, 0.64f, 0.24f), 0.11f, 1, palette::TintBase());
  return m.Finish();
}

}  // namespace

void AddMarkers(std::vector<Model>& out) {
  out.push_back(CatchZoneRing());
  out.push_back(PaymentZonePlate());
  out.push_back(LoadingRing());
  out.push_back(ArrowMarker());
  out.push_back(PinMarker());
}

}  // namespace engine::models
