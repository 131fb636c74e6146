/*
 * Loads each UI screen template and checks that its component's references are set, that no error
 * was logged, and that every label of a live copy lies within the screen and fits its box. A table
 * pairs each path with a predicate for its component, so a new screen needs one more row. Two
 * further tests run the frame-rate label at fixed step lengths, first on a hand-built object and
 * then inside the HUD template.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/Resources.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/ui/UiGameFixture.hpp"
#include "publisher/KLManager.hpp"
#include "ui/DisplayFPSCount.hpp"
#include "ui/EndMenus.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuHome.hpp"
#include "ui/UILevelUpPopUp.hpp"

using namespace menagerie;

namespace {

/// A screen file, and whether every reference its component holds came out of it.
struct TemplateCase {
  const char* name;
  const char* path;
  // Receives the root of the loaded template and returns false, rather than crashing, when the
  // expected component is missing.
  std::function<bool(const engine::GameObject&)> allFieldsSet;
};

class ScreenTemplate : public ui_game_test::UiGameTest, public ::testing::WithParamInterface<TemplateCase> {};

// The component pointer is tested first, so the short-circuit protects the member reads after it.
// A reference added to the HUD is covered once it joins this chain.
bool HudFieldsSet(const engine::GameObject& root) {
  const auto* m = root.GetComponent<MenuGame>();
  return m && m->bBack && m->gButtonJeep && m->tCurrency && m->tLevel && m->levelUpPopUpTemplate &&
         m->gButtonEnclosure && m->bButtonEnclosure && m->gButtonSeller && m->bButtonSeller && m->gButtonPaymentZone &&
         m->bButtonPaymentZone && m->statusCapacity && m->tCapacity;
}

// Besides the references, the level table must hold at least one entry; an empty one would leave
// pop-ups with their authored animal.
bool PopUpFieldsSet(const engine::GameObject& root) {
  const auto* p = root.GetComponent<UILevelUpPopUp>();
  return p && p->iAnimal && p->tAnimalName && p->tPlayerLevel && p->btnContinue && !p->DictionaryInfoUIAnimal.empty();
}

}  // namespace

TEST_P(ScreenTemplate, LoadsWithEveryReferenceSetAndDrawsSomething) {
  const engine::GameObject* original = engine::Resources::Load(GetParam().path);
  ASSERT_NE(original, nullptr);
  EXPECT_TRUE(GetParam().allFieldsSet(*original));
  // The streamed text is evaluated only when the check fails, so `front()` is never called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();

  engine::GameObject& screen = engine::Instantiate(*original);
  // A template without a canvas on its root is placed under a new one, so that it is laid out like
  // the full screens.
  if (!screen.GetComponent<engine::Canvas>()) {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    screen.transform().SetParent(&canvas.transform());
  }
  Frame();
  engine::UiSystem::Layout();
  for (const engine::Text* label : screen.GetComponentsInChildren<engine::Text>()) {
    // The rectangle holds x, y, width and height. The fixture's screen is 1248 wide, so the limits
    // of -1 and 1249 leave one unit of rounding on either side.
    const glm::vec4 r = label->GetComponent<engine::RectTransform>()->rect();
    EXPECT_GE(r.x, -1.0f) << label->name() << " starts left of the screen";
    EXPECT_LE(r.x + r.z, 1249.0f) << label->name() << " ends right of the screen";
    // Measured at the size the label shrinks to for this width, so long text passes as long as
    // fitting brings it inside.
    const float drawnWidth = label->font().Measure(label->text, label->FittedFontSize(r.z)).x;
    EXPECT_LE(drawnWidth, r.z + 1.0f) << label->name() << ": \"" << label->text << "\" overflows its box";
  }
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScreenTemplate,
    ::testing::Values(
        TemplateCase{"Hud", "UI/MenuGame", HudFieldsSet},
        TemplateCase{"Home", "UI/MenuHome",
                     [](const engine::GameObject& r) {
                       const auto* m = r.GetComponent<MenuHome>();
                       return m && m->bPlay && m->bSetting;
                     }},
        TemplateCase{"Win", "UI/MenuWin",
                     [](const engine::GameObject& r) {
                       const auto* m = r.GetComponent<MenuWin>();
                       return m && m->bNext;
                     }},
        TemplateCase{"Lose", "UI/MenuLose",
                     [](const engine::GameObject& r) {
                       const auto* m = r.GetComponent<MenuLose>();
                       return m && m->bRetry;
                     }},
        TemplateCase{"LevelUpPopUp", "UI/LevelUpPopUp", PopUpFieldsSet}),
    [](const auto& info) { return std::string(info.param.name); });

class FpsLabel : public ui_game_test::UiGameTest {};

TEST_F(FpsLabel, ShowsTheMeasuredFramesPerSecondAsAWholeNumber) {
  KLManager& publisher = PublisherWithoutAds();
  auto& object = engine::GameObject::Create("Fps");
  // The label is a child before the counter is added, and no reference is assigned: the counter
  // has to find it by itself.
  auto& label = engine::GameObject::Create("Label", &object.transform()).AddComponent<engine::Text>();
  object.AddComponent<DisplayFPSCount>();
  // Simulated time: 1.5 s in steps of 1/60 s is about 90 frames, so the measured rate does not
  // depend on the speed of the machine.
  engine::Application::Advance(1.5f, 1.0f / 60.0f);
  ASSERT_EQ(publisher.analyticsManager().GetFps(), 60.0f);
  EXPECT_EQ(label.text, "60");
}

// Every map scene's HUD carries the label, shown during play and counting from the first second.
TEST_F(FpsLabel, TheHudShowsItWhilePlaying) {
  PublisherWithoutAds();
  const engine::GameObject* hud = engine::Resources::Load("UI/MenuGame");
  ASSERT_NE(hud, nullptr);
  engine::GameObject& screen = engine::Instantiate(*hud);
  const std::vector<DisplayFPSCount*> counters = screen.GetComponentsInChildren<DisplayFPSCount>();
  // Exactly one counter, searched from the HUD's root, so its place within the template may
  // change.
  ASSERT_EQ(counters.size(), 1u);
  const auto* label = counters[0]->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  // Runs at 30 frames per second where the test above uses 60, so a label with a fixed number
  // could not pass both.
  engine::Application::Advance(1.5f, 1.0f / 30.0f);
  EXPECT_TRUE(label->gameObject().activeInHierarchy());
  EXPECT_EQ(label->text, "30");
  EXPECT_TRUE(errors.empty()) << errors.front();
}
