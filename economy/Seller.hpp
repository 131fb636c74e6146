#pragma once
#include <vector>

#include "core/KLBehaviour.hpp"
#include "zoo/SellerQueue.hpp"

namespace menagerie {

class ClientAI;
class DropResource;
class StackSeller;

/// The seller desk: visitors holding an animal queue in front of it, 2 units apart along world X
/// from basePos, and when the keeper presses the seller button each one's price flies onto the
/// desk's cash pile as 15 bills; then they walk out through the entrance.
class Seller final : public KLBehaviour, public SellerQueue {
public:
  static constexpr int kBillsPerPrice = 15;

  engine::Ref<DropResource> dropTemplate;
  engine::Ref<engine::GameObject> basePos;
  engine::Ref<engine::GameObject> entranceObject;
  std::vector<engine::Ref<ClientAI>> ClientsAI;

  static void Fields(engine::FieldList& f);

  void AddClientToSellerList(ClientAI& client) override;
  glm::vec3 GetPosClient(const ClientAI& client) const override;
  engine::Transform* entrance() const override;
  StackSeller* stackSeller() const { return _stackSeller.get(); }

  /// Turns one visitor's price into 15 bills flying from `_pos` onto the pile; they add up to
  /// the price exactly. Every queued visitor is then sent out.
  void AddMoneyToStack(int amount, glm::vec3 _pos);
  /// What the seller button does once the interstitial is over: every queued visitor pays.
  void PayQueue();

  void Awake() override;

private:
  engine::Ref<StackSeller> _stackSeller;
};

}  // namespace menagerie
