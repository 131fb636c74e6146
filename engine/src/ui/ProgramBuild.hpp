#pragma once
#include <cstdint>
#include <span>

namespace engine {

/// The running program's GNU build id: another build of the game may draw the same sources
/// differently (a changed icon rasteriser, a newer font library), so each build reads only the
/// atlases it wrote itself. Empty where the program carries none (the browser's).
std::span<const std::uint8_t> ProgramBuildId();

}  // namespace engine
