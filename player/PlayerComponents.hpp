#pragma once

namespace menagerie {

/// Makes the keeper's component types (and core's below them) nameable in scene files and binds
/// the registry's PLAYER slot to the keeper. Safe to call more than once.
void RegisterPlayerComponents();

}  // namespace menagerie
