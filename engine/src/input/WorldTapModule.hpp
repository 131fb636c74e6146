#pragma once
#include "engine/core/EngineModule.hpp"
#include "engine/input/TapDetector.hpp"
#include "engine/input/Tappable.hpp"

namespace engine {

/// Watches the pointer for taps and delivers them to the world (see WorldTaps).
class WorldTapModule final : public EngineModule {
public:

  static WorldTapModule& Get();
  static WorldTapModule* Existing() { return Modules::Find<WorldTapModule>(); }

  ModuleOrder order() const override { return ModuleOrder::WorldTap; }
  void BeginFrame() override;

  WorldTaps::ScreenRay screenRay;

private:
  TapDetector detector_;
};

}  // namespace engine
