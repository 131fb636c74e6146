#pragma once
#include <memory>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace menagerie {

/// A spot in a pen where an animal stands or a visitor waits. The pen's list owns its spots; an
/// animal or visitor holding one keeps a shared handle, so a spot it still holds never dangles
/// even if the pen's list is rebuilt. A spot is freed by its holder, never by the pen.
struct WaitingPos {
  WaitingPos(engine::Transform& transformPos, bool isFree) : transformPos(transformPos), isFree(isFree) {}

  engine::Ref<engine::Transform> transformPos;
  bool isFree = true;
};

using WaitingPosHandle = std::shared_ptr<WaitingPos>;

}  // namespace menagerie
