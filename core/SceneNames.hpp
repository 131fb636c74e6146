#pragma once

namespace menagerie {

/// The map transition hub: the one scene that is not a zoo map.
inline constexpr const char* TRANSI_ZONE_SCENE = "TransiZone";

/// The keeper's tag, which trigger volumes test to tell the keeper from animals and jeeps.
inline constexpr const char* PLAYER_TAG = "Player";

}  // namespace menagerie
