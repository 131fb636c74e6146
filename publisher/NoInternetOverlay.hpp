#pragma once
#include "engine/scene/Object.hpp"
#include "publisher/PublisherOverlay.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace menagerie {

/// The no-connection screen: on screen, blocking the game, while NoInternetManager's last check
/// found no network; its retry button checks again.
class NoInternetOverlay : public PublisherOverlay {
public:
  engine::Ref<engine::GameObject> gScreen;
  engine::Ref<engine::Button> bRetry;

  static void Fields(engine::FieldList& f);

  void Refresh() override;

private:
  engine::Button* button() const override { return bRetry.get(); }
  void OnButton() override;
};

}  // namespace menagerie
