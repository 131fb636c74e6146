#include "ui/ProgramBuild.hpp"

namespace engine {

// A WebAssembly module has no build-id note; the browser's atlas cache lives in memory for one
// page load anyway, so it never meets another build's atlases.
std::span<const std::uint8_t> ProgramBuildId() { return {}; }

}  // namespace engine
