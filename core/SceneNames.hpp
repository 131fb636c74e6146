#pragma once

namespace menagerie {

/// The map transition hub: the one scene that is not a zoo map.
inline constexpr const char* TRANSI_ZONE_SCENE = "TransiZone";

}  // namespace menagerie
