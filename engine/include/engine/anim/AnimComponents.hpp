#pragma once

namespace engine {

/// Makes Animator nameable in scene files.
void RegisterAnimComponents();

}  // namespace engine
