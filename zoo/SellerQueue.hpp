#pragma once
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace menagerie {

class ClientAI;

/// The seller desk as its visitors see it: a queue to join, a slot in it and the park entrance
/// where visitors appear and leave. Implemented by the seller, which builds on the visitors.
class SellerQueue {
public:
  virtual void AddClientToSellerList(ClientAI& client) = 0;
  /// World position of the visitor's queue slot, as the queue stands now.
  virtual glm::vec3 GetPosClient(const ClientAI& client) const = 0;
  /// Where visitors appear and leave; null when the scene left it unset.
  virtual engine::Transform* entrance() const = 0;

protected:
  ~SellerQueue() = default;
};

}  // namespace menagerie
