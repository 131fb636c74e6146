#pragma once
#include "economy/DropResource.hpp"
#include "zoo/GroundCash.hpp"

namespace menagerie {

/// A bill a tour visitor drops on the ground: once landed it bobs where it lies until the keeper
/// walks over it, paying its value once. A bill falling onto a grounded one adds its value to it.
class DropResourceZoo final : public DropResource, public GroundCash {
public:
  /// Effect placed where the bill is collected.
  engine::Ref<engine::GameObject> moneyFountain;
  /// The amount floated over the spot where the bill is collected (a FloatingText template).
  engine::Ref<engine::GameObject> floatingAmount;
  /// Set by the visitor once the bill's drop has landed.
  bool onGround = false;

  static void Fields(engine::FieldList& f);

  void SetValue(int value) override { sellPrice = value; }
  /// The drop has landed: the bill lies and bobs, and bills falling on it merge into it.
  void Land() override;

  /// Paid or merged: it reacts to nothing more.
  bool isSpent() const { return spent_; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

private:
  void Collect();
  void Bob();
  bool spent_ = false;
};

}  // namespace menagerie
