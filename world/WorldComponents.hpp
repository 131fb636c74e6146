#pragma once

namespace menagerie {

/// Makes the world folder's component types (and core's below them) nameable in scene files and
/// binds the registry slot CAM to the follow camera. Safe to call more than once.
void RegisterWorldComponents();

}  // namespace menagerie
