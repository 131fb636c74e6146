#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

class ClientAI;
class ClientAIMiniZoo;
class EnclosureManager;
class SellerQueue;

/// The visitor spawner: every 3 s, while fewer visitors live than the cap, it sends one more in
/// through the seller's entrance after a short random delay, to a pen drawn among the enabled
/// ones. The cap is 3 per enabled pen, from 3 up to 100, recomputed whenever a visitor is sent.
/// Every 5 s it also sends a tour visitor to the collection pen, while that pen shows an animal
/// and at most 3 tour visitors are about. It comes with the map and hands itself to the game
/// controller.
class ClientManager final : public KLBehaviour {
public:
  /// The seller desk (a component that is a SellerQueue).
  engine::Ref<KLBehaviour> seller;
  engine::Ref<ClientAI> clientTemplate;
  /// Parent of every living visitor.
  engine::Ref<ClientAIMiniZoo> clientMiniZooTemplate;
  engine::Ref<engine::Transform> transformClientAI;
  engine::Ref<engine::Transform> transformClientAIMiniZoo;
  int nbMaxClientInShop = 3;
  float timer = 0.0f;
  float timerMiniZoo = 5.0f;

  static void Fields(engine::FieldList& f);

  SellerQueue* sellerQueue() const;
  /// Sends one visitor to a pen drawn by the enclosure manager; nothing without a pen.
  void SpawnClient();
  /// Sends one tour visitor to the collection pen; nothing while it shows no animal.
  void SpawnClientMiniZoo();

  void Awake() override;
  void Start() override;
  void Update() override;

private:
  EnclosureManager* enclosureManager() const;
};

}  // namespace menagerie
