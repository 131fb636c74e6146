#pragma once
#include "engine/app/Application.hpp"
#include "engine/input/TapDetector.hpp"
#include "engine/input/Tappable.hpp"

namespace engine {

/// Watches the pointer for taps and delivers them to the world (see WorldTaps).
class WorldTapModule final : public EngineModule {
public:
  /// After the UI, which decides whether a press began over it.
  static constexpr int kOrder = -700;

  static WorldTapModule& Get();
  static WorldTapModule* Existing() { return Application::FindModule<WorldTapModule>(); }

  int order() const override { return kOrder; }
  void BeginFrame() override;

  WorldTaps::ScreenRay screenRay;

private:
  TapDetector detector_;
};

}  // namespace engine
