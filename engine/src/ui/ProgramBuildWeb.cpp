#include "ui/ProgramBuild.hpp"

namespace engine {

// A WebAssembly module has no build-id note. Its atlases are drawn when it is built, by a tool
// of the same build, and ship in its data package, which the page loads with that very module;
// the user's cache lives in the page's memory, so it never meets another build's atlases.
std::span<const std::uint8_t> ProgramBuildId() { return {}; }

std::optional<std::filesystem::path> ShippedAtlasFolder() { return std::filesystem::path("/atlases"); }

}  // namespace engine
