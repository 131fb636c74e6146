#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

/// Marks the root of a map template (a whole park) loaded from the resources folder "Maps/".
class Map : public KLBehaviour {};

}  // namespace menagerie
