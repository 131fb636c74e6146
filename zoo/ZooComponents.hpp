#pragma once

namespace menagerie {

/// Makes the pens, visitors and their spawner nameable in scene files (the animals too).
void RegisterZooComponents();

}  // namespace menagerie
