/*
 * Walks tagged bodies into trigger volumes and looks at what the volumes do: raise the event that
 * fits the visitor, call methods bound in a template, or send the keeper back to the origin. A
 * test builds its volume at a fixed spot, makes a walker outside it, and lets WalkIn move the
 * walker while physics runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "world/RespawnTrigger.hpp"
#include "game/world/WorldFixture.hpp"
#include "world/Zone.hpp"

using namespace menagerie;
using engine::Application;
using engine::GameObject;
using engine::Transform;

namespace {

constexpr glm::vec3 kVolumeAt{10.0f, 0.0f, 10.0f};
// Ten units from the volume on both ground axes, far beyond the box's half size of 1 plus the
// walker's radius of 0.3.
constexpr glm::vec3 kOutside{20.0f, 0.0f, 20.0f};

class VolumeTest : public world_test::WorldTest {
protected:
  template <class T>
  static T& MakeVolume(const char* name) {
    auto& volume = GameObject::Create(name);
    volume.transform().SetPosition(kVolumeAt);
    // The collider goes on before the tested component, so it is already there when that component
    // is added. The box spans 9 to 11 in x and z.
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = glm::vec3(2.0f);
    return volume.AddComponent<T>();
  }
  /// Walks `walker` into the volume and lets the physics report it.
  static void WalkIn(GameObject& walker) {
    // Five frames outside come first, so physics has seen the body away from the volume before it
    // is moved there in one jump and can report an entry.
    Application::Advance(0.1f, kFrame);
    walker.transform().SetPosition(kVolumeAt);
    Application::Advance(0.1f, kFrame);
  }
};

// One kind of visitor: the name becomes the test's suffix, the tag is what the zone sees, and the
// two counts are how often each event should be raised.
struct ZoneCase {
  const char* name;
  const char* tag;
  int playerRaises, jeepRaises;
};

class ZoneTest : public VolumeTest, public ::testing::WithParamInterface<ZoneCase> {};

}  // namespace

TEST_P(ZoneTest, RaisesTheEventOfWhoEnters) {
  const ZoneCase& c = GetParam();
  Zone& zone = MakeVolume<Zone>("Zone");
  int player = 0, jeep = 0;
  zone.OnEnterPlayerZone.runtime.AddListener([&player] { ++player; });
  zone.OnEnterJeepZone.runtime.AddListener([&jeep] { ++jeep; });
  WalkIn(MakeWalker("Walker", c.tag, kOutside));
  EXPECT_EQ(player, c.playerRaises);
  EXPECT_EQ(jeep, c.jeepRaises);
}

// The animal row expects no event at all, which shows that a zone ignores tags other than its two.
INSTANTIATE_TEST_SUITE_P(Tags, ZoneTest,
                         ::testing::Values(ZoneCase{"Keeper", "Player", 1, 0}, ZoneCase{"Jeep", "Jeep", 0, 1},
                                           ZoneCase{"Animal", "Animal", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeTest, ZoneWithNothingBoundLetsTheKeeperIn) {
  MakeVolume<Zone>("EmptyZone");
  WalkIn(MakeKeeper(kOutside).gameObject());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VolumeTest, ZoneCallsTheMethodsItsFileBinds) {
  // The root must be switched before spawning, because TreeGrove is loaded from the test fixtures
  // rather than from the game's own resources.
  engine::Resources::SetRoot(std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "world" / "Resources");
  GameObject& grove = Spawn("TreeGrove");
  const Transform* tree = grove.transform().Find("Tree");
  ASSERT_NE(tree, nullptr);
  // A tree that did not start at full size could pass the final size check without the bound
  // method having run.
  ASSERT_EQ(tree->localScale(), glm::vec3(1.0f));
  WalkIn(MakeKeeper(kOutside).gameObject());
  EXPECT_LE(tree->localScale().x, 0.8f) << "the tree was not resized";
  EXPECT_TRUE(errors.empty());
}

TEST_F(VolumeTest, RespawnPutsTheKeeperBackAtTheOriginAndNobodyElse) {
  MakeVolume<RespawnTrigger>("Respawn");
  GameObject& animal = MakeWalker("Animal", "Animal", kOutside);
  WalkIn(animal);
  // The animal stays exactly where it was put. The keeper then enters the same volume, so the two
  // outcomes differ by who walked in.
  EXPECT_EQ(animal.transform().position(), kVolumeAt);

  world_test::StandInKeeper& keeper = MakeKeeper(kOutside);
  WalkIn(keeper.gameObject());
  EXPECT_EQ(keeper.transform().position(), glm::vec3(0.0f));
}
