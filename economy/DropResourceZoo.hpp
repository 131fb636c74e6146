#pragma once
#include "economy/DropResource.hpp"

namespace menagerie {

/// A bill a tour visitor drops on the ground: it bobs where it lies until the keeper walks over
/// it, paying its value once. A bill falling onto a grounded one adds its value to it.
class DropResourceZoo final : public DropResource {
public:
  /// Effect placed where the bill is collected.
  engine::Ref<engine::GameObject> moneyFountain;
  /// Set by the visitor once the bill's drop has landed.
  bool onGround = false;

  static void Fields(engine::FieldList& f);

  /// Paid or merged: it reacts to nothing more.
  bool isSpent() const { return spent_; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

private:
  void Collect();
  bool spent_ = false;
};

}  // namespace menagerie
