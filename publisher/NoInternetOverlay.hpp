#pragma once
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace menagerie {

/// The no-connection screen: on screen, blocking the game, while NoInternetManager's last check
/// found no network; its retry button checks again.
class NoInternetOverlay : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> gScreen;
  engine::Ref<engine::Button> bRetry;

  static void Fields(engine::FieldList& f);

  void Awake() override;
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();

private:
  void OnClickRetry();
};

}  // namespace menagerie
