#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "core/AMenu.hpp"
#include "core/UpgradeLevelLoader.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace menagerie {

class Game;
class MenuPlayerUpgrade;
class MenuVehicleUpgrade;
class SlotUpgrade;

/// The upgrade menu opened at the upgrade desk: a keeper tab and a vehicle tab, each a panel of
/// upgrade slots. The vehicle tab stays locked until the keeper reaches level 3.
class MenuUpgrade final : public AMenu, public UpgradeLevelLoader {
public:
  engine::Ref<engine::Button> bBack;
  /// Every slot of the keeper panel, then of the vehicle panel, in hierarchy order.
  std::vector<engine::Ref<SlotUpgrade>> slots;
  engine::Ref<engine::Button> bPlayerUpgrade;
  engine::Ref<engine::Button> bVehicleUpgrade;
  engine::Ref<engine::Image> lockImage;
  engine::Ref<engine::Image> vehicleImage;
  engine::Ref<MenuPlayerUpgrade> menuPlayerUpgrade;
  engine::Ref<MenuVehicleUpgrade> menuVehicleUpgrade;
  glm::vec4 lockedColor{0.5f, 0.5f, 0.5f, 1.0f};
  glm::vec4 selectedColor{0.1960784f, 0.4352942f, 0.7176471f, 1.0f};
  glm::vec4 unselectedColor{0.137371f, 0.2863821f, 0.4622642f, 1.0f};

  /// The keeper reaches the vehicle tab from this level on.
  static constexpr int VEHICLE_LEVEL = 3;

  static void Fields(engine::FieldList& f);

  /// The game controller's upgrade menu, or null.
  static MenuUpgrade* Of(const Game* game);

  /// Opens on the keeper panel.
  void Display() override;
  /// Every slot not sold out shows its price for the cash held now.
  void UpdatePrice();
  void CheckLock();
  void LoadUpgrade();
  void LoadSavedLevels() override { LoadUpgrade(); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;

private:
  void CollectSlots();
  void OnClickPlayerTab();
  void OnClickVehicleTab();
  static void Colour(const engine::Ref<engine::Button>& button, glm::vec4 color);
};

}  // namespace menagerie
