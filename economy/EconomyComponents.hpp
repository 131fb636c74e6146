#pragma once

namespace menagerie {

/// Makes the stacks, bills and the seller nameable in scene files (the zoo's components too).
void RegisterEconomyComponents();

}  // namespace menagerie
