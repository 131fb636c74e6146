#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace engine {

/// The running program's GNU build id: another build of the game may draw the same sources
/// differently (a changed icon rasteriser, a newer font library), so each build reads only the
/// atlases it wrote itself. Empty where the program carries none (the browser's).
std::span<const std::uint8_t> ProgramBuildId();

/// Where atlases drawn with the program's build ship with it, if they do (see AtlasCache).
std::optional<std::filesystem::path> ShippedAtlasFolder();

}  // namespace engine
