#pragma once

namespace engine {

/// Makes Tappable nameable in scene files.
void RegisterInputComponents();

}  // namespace engine
