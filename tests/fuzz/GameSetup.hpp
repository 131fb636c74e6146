#pragma once
#include <filesystem>

#include "FuzzSupport.hpp"
#include "core/CoreComponents.hpp"
#include "engine/data/EngineComponents.hpp"
#include "engine/data/Resources.hpp"
#include "player/PlayerComponents.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/WorldComponents.hpp"

namespace fuzz_support {

/// What a target feeding scene files needs first: the log kept quiet, every component type of the
/// engine and the game nameable, and the game's own resources folder for the templates an input
/// names.
inline void SetUpGameScenes() {
  QuietLog();
  engine::RegisterEngineComponents();
  menagerie::RegisterCoreComponents();
  menagerie::RegisterPlayerComponents();
  menagerie::RegisterUiGameComponents();
  menagerie::RegisterWorldComponents();
  engine::Resources::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Resources");
}

}  // namespace fuzz_support
