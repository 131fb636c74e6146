#pragma once
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "ButtonTapper.hpp"
#include "Steering.hpp"
#include "engine/scene/Object.hpp"

namespace menagerie {

class AnimalAI;
class CatcherBehaviour;
class DropResourceZoo;
class Game;
class MenuGame;
class PaymentZone;
class Player;
class SlotUpgrade;

/// A scripted player for unattended runs (soaks, demos, end-to-end tests): before each frame
/// it looks at the scene and plays as a thumb would, through the same joystick keys and screen
/// taps a person uses. In a map it starts the game, catches animals whose species has a pen
/// with room (the one-of-a-kind animals too), pens them, serves the visitors, cashes in, buys
/// the payment zones and upgrades it can afford, rides the jeep from the level that allows it,
/// and, once the hub opens a further plot, walks through a door; in the hub it steps the figure
/// to the furthest open plot and goes. Advertisements are closed once they can be. Everything
/// it decides follows from the scene and the frames, so a run is the same for the same seed.
class AutoPlayer {
public:
  /// Called before each frame with its length.
  void operator()(float frameSeconds);

  /// Seconds between the end of one jeep ride and the start of the next.
  static constexpr float kRidePause = 150.0f;
  /// Longest drive of a ride before the jeep heads back to its parking.
  static constexpr float kRideSeconds = 45.0f;
  /// Seconds before the keeper steps onto the cash pile again.
  static constexpr float kPileRevisit = 8.0f;
  /// Seconds in the hub after pressing go before it is pressed again.
  static constexpr float kGoRetrySeconds = 6.0f;

private:
  enum class Ride { None, Boarding, Driving, Parking };

  /// One decision in a map scene: where to walk or what to press this frame.
  void PlayMap(Game& game, Player& keeper);
  /// The hub: steps the figure to the plot to travel to, then presses go.
  void PlayHub();

  // Keeping the park (AutoKeeping.cpp); each returns true when it took the frame.
  bool CashIn(const Player& keeper, MenuGame* hud);
  bool Serve(const Player& keeper, MenuGame* hud);
  bool PenOrCatch(const Player& keeper, MenuGame* hud);
  /// The nearest wild animal to `at` that a keeper of `level` may catch, that `bag` does not
  /// hold yet and that has a pen with room, or null.
  static AnimalAI* NearestPrey(glm::vec3 at, int level, const CatcherBehaviour* bag);
  // Spending (AutoShopping.cpp).
  bool BuyZone(const Game& game, const Player& keeper, MenuGame* hud);
  bool BuyUpgrades(const Game& game, const Player& keeper);
  /// Standing at `spot` without its button showing up: after a moment the keeper steps out of
  /// it, to walk in again, as a person would.
  void StepOutIfIgnored(glm::vec3 at, glm::vec3 spot);
  /// Heads `distance` out from `spot`, away from `at`, for a few seconds at most.
  void StepOut(glm::vec3 at, glm::vec3 spot, float distance);
  /// The ride turns back to the jeep's bay.
  void Park();
  /// The cheapest zone now on the ground, or null.
  static PaymentZone* CheapestZone();
  // Getting about (AutoTravel.cpp).
  bool RideJeep(const Player& keeper, MenuGame* hud);
  bool HeadForHub(const Game& game, const Player& keeper);

  /// Seconds to stand before stepping out, and how far out.
  static constexpr float kIgnoredSeconds = 1.0f;
  static constexpr float kStepOutDistance = 4.0f;
  static constexpr float kStepOutSeconds = 4.0f;
  /// Seconds of looking for the jeep's button at its bay before driving out and back, and how far.
  static constexpr float kParkingSeconds = 12.0f;
  static constexpr float kJeepStepOut = 9.0f;

  Steering steer_;
  ButtonTapper finger_;
  /// Seconds played so far, frames summed outside advertisements and taps.
  float clock_ = 0.0f;
  float frameSeconds_ = 0.0f;
  /// Seconds stood at a spot that shows no button, and the point stepped out to.
  float ignoredFor_ = 0.0f;
  std::optional<glm::vec3> stepOutTo_;
  float stepOutAt_ = 0.0f;
  /// The bill on the ground being walked to, since when, and the bills given up on because the
  /// keeper could not reach them (under a desk, say).
  engine::Ref<DropResourceZoo> bill_;
  float billSince_ = 0.0f;
  std::vector<engine::Ref<DropResourceZoo>> unreachableBills_;
  /// When the keeper last stood on the seller's cash pile.
  float pileReachedAt_ = -kPileRevisit;
  /// Heading for the pens with a full bag.
  bool penning_ = false;
  /// The upgrade desk was visited in this map.
  bool deskVisited_ = false;
  Ride ride_ = Ride::None;
  float rideStarted_ = 0.0f;
  float parkingSince_ = 0.0f;
  float lastRideEnded_ = -kRidePause;
  /// The plot a hub trip was made for, so one opening leads to one trip.
  std::optional<int> tripFor_;
  /// When go was pressed in this visit of the hub.
  std::optional<float> goPressedAt_;
};

}  // namespace menagerie
