#pragma once

namespace menagerie {

/// The map transition hub: the first scene of the catalogue after the zoo maps.
inline constexpr const char* TRANSI_ZONE_SCENE = "TransiZone";
/// The showcase of the engine's models and widgets, last in the catalogue; never a map.
inline constexpr const char* GALLERY_SCENE = "Gallery";

/// Whether the scene of build index `buildIndex` is a zoo map: the catalogue lists the maps
/// first, then the hub, then the gallery, so a map is any scene before the first of those two.
bool IsMapScene(int buildIndex);

}  // namespace menagerie
