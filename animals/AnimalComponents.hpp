#pragma once

namespace menagerie {

/// Registers the animals, their spawners and the catch zones (and the layers below them).
void RegisterAnimalComponents();

}  // namespace menagerie
