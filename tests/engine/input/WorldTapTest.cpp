/*
 * Tappable spheres are placed in the world and looked for in two ways: by handing FindNearest a
 * ray, and by simulating pointer gestures that must travel through the screen ray to an object's
 * onTap. Listeners added by MakeTappable append the object's name to tapped, so that list shows
 * which objects were reached and how often. Gesture tests that expect a hit must install the
 * screen ray first.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Tappable.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/UiFixture.hpp"

namespace {

using engine::Tappable;
namespace WorldTaps = engine::WorldTaps;

class WorldTapTest : public ui_test::UiTest {
protected:
  Tappable& MakeTappable(const std::string& name, glm::vec3 position, float radius) {
    auto& go = engine::GameObject::Create(name);
    go.transform().SetPosition(position);
    auto& t = go.AddComponent<Tappable>();
    t.radius = radius;
    // The name is captured by value because the listener outlives this call.
    t.onTap.runtime.AddListener([this, name] { tapped.push_back(name); });
    return t;
  }
  // A camera high above the park looking straight down: screen pixels map to metres.
  void UseTopDownCamera() {
    WorldTaps::SetScreenRay([](glm::vec2 pixel, glm::vec3& origin, glm::vec3& direction) {
      // One metre is 100 pixels and pixel (624, 1344) is the world's origin, so pixel (824, 1644)
      // looks down on x = 2, z = 3.
      origin = {(pixel.x - 624.0f) / 100.0f, 50.0f, (pixel.y - 1344.0f) / 100.0f};
      direction = {0.0f, -1.0f, 0.0f};
      return true;
    });
  }
  std::vector<std::string> tapped;
};

TEST_F(WorldTapTest, TheNearestTappableOnTheRayIsFound) {
  // Near's surface begins at z = -4 and Far's at -7, both on the ray; Aside is 5 m off it with a
  // radius of 1.
  auto& near = MakeTappable("Near", {0, 0, -5}, 1.0f);
  auto& far = MakeTappable("Far", {0, 0, -10}, 3.0f);
  MakeTappable("Aside", {5, 0, -3}, 1.0f);
  const glm::vec3 origin(0.0f), forward(0.0f, 0.0f, -2.0f);  // direction need not be unit length

  struct Case {
    const char* name;
    std::function<void()> change;
    Tappable* expected;
  };
  // The cases run in order on the same objects, each starting from what the last one left, so they
  // can't be reordered: the third enables Near again before deactivating its object.
  const Case cases[] = {
      {"nearest of two in line", [] {}, &near},
      {"disabled one is skipped", [&] { near.SetEnabled(false); }, &far},
      {"inactive one is skipped", [&] { near.SetEnabled(true); near.gameObject().SetActive(false); }, &far},
      {"scaled sphere reaches the ray", [&] {
         near.gameObject().SetActive(true);
         // At 2.5 m off the ray a radius of 1 misses; scaled by 3 it reaches, and is met at about
         // z = -3.3, still before Far.
         near.transform().SetPosition({2.5f, 0, -5});
         near.transform().SetLocalScale(glm::vec3(3.0f));
       }, &near},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(WorldTaps::FindNearest(origin, forward), c.expected);
  }
  EXPECT_EQ(WorldTaps::FindNearest(origin, {0, 0, 1}), nullptr) << "behind the ray's origin";
  EXPECT_EQ(WorldTaps::FindNearest(origin, {0, 0, 0}), nullptr) << "no direction";
  EXPECT_EQ(WorldTaps::FindNearest({0, 0, -10}, forward), &far) << "starting inside a sphere hits it";
}

TEST_F(WorldTapTest, ATapReachesTheObjectUnderItUnlessItBeganOnTheUi) {
  UseTopDownCamera();
  MakeTappable("Wolf", {2.0f, 0.0f, 3.0f}, 0.5f);
  const glm::vec2 onWolf(624.0f + 200.0f, 1344.0f + 300.0f);
  Tap(onWolf);
  EXPECT_EQ(tapped, std::vector<std::string>{"Wolf"});

  // A long press, or a drag, is no tap.
  tapped.clear();
  Press(onWolf);
  // The pointer stays put, so the length of the press is all that can refuse it.
  engine::Application::Advance(0.3f);
  Release(onWolf);
  Press(onWolf);
  // 40 pixels are 0.4 m, still over the wolf's 0.5 m sphere, so the movement and not a missed ray
  // must refuse this one.
  engine::Input::InjectPointer(onWolf + glm::vec2(40, 0), true);
  Frame();
  Release(onWolf);
  EXPECT_TRUE(tapped.empty());

  // A button over the animal takes the tap instead.
  auto& canvas = MakeCanvas();
  // Canvas y grows upwards and pixel y downwards, so -300 here covers the +300 in onWolf.
  auto& button = MakeButton(canvas, "Sell", {200, -300}, {100, 100});
  int clicks = 0;
  button.onClick.runtime.AddListener([&] { ++clicks; });
  Tap(onWolf);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(tapped.empty());
}

TEST_F(WorldTapTest, WithoutACameraTapsGoNowhere) {
  // The sphere is so large that an empty list can't come from a narrow miss.
  MakeTappable("Wolf", {0.0f, 0.0f, 0.0f}, 50.0f);
  Tap({624.0f, 1344.0f});
  EXPECT_TRUE(tapped.empty());
}

}  // namespace
