#pragma once
#include <string>

#include "engine/scene/Object.hpp"
#include "publisher/PublisherOverlay.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace menagerie {

/// The full-screen house ad and the loading screen, drawn from the ads model of the publisher
/// root each frame. The ad screen blocks the pointer to everything under it; its close button
/// appears when the ad on screen may be closed and closes it through AdsManager::Close.
class AdOverlay : public PublisherOverlay {
public:
  /// The ad screen: a full-screen blocker with the house-ad card.
  engine::Ref<engine::GameObject> gAd;
  /// The dim loading screen shown while an ad is being fetched.
  engine::Ref<engine::GameObject> gLoading;
  engine::Ref<engine::Text> tCountdown;
  engine::Ref<engine::Button> bClose;
  /// Countdown labels, followed by the whole seconds left ("Close in 2").
  std::string closeCountdownPrefix;
  std::string rewardCountdownPrefix;
  /// Shown once a rewarded ad has paid.
  std::string rewardEarnedText;

  static void Fields(engine::FieldList& f);

  /// Brings the screens in line with the ad on screen now.
  void Refresh() override;

private:
  engine::Button* button() const override { return bClose.get(); }
  void OnButton() override;
};

}  // namespace menagerie
