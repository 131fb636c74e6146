/*
 * Plays the on-screen keyboard through its buttons, from a behaviour's request to the text it gets
 * back. The fixture builds the services root and an asker; a test opens the keyboard, taps keys
 * found by their object path, reads the field and ends with Done or Cancel. An answer is looked
 * for one frame after that tap, so the helpers and tests step a frame before checking it. The last
 * two tests remove the root first, to see what happens without a working keyboard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KLBehaviour.hpp"
#include "core/OnScreenKeyboard.hpp"
#include "core/TouchKeyboardHost.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/publisher/ServicesRootFixture.hpp"

using namespace menagerie;
using engine::GameObject;

namespace {

class Asker : public KLBehaviour {};

class OnScreenKeyboardTest : public testing_support::ServicesRootTest {
protected:
  void SetUp() override {
    ServicesRootTest::SetUp();
    // The services root has to exist before a request, since the keyboard goes away with it, as a
    // later test shows.
    CreateServicesRoot();
    asker = &GameObject::Create("Name Sign").AddComponent<Asker>();
  }

  // The frame after the request lets the panel come up before a test looks at it or taps its keys.
  void Open(KeyboardRequest request = {}) {
    asker->OpenKeyboard([this](const std::string& text) { received.push_back(text); }, request);
    Frame();
  }
  void TypeKeys(std::string_view keys) {
    for (char key : keys) {
      // Each character is turned into the name of a key object, so 'Z' taps "Key Z". The space has
      // a button of its own and can't be typed this way.
      const std::string name = std::string("Key ") + key;
      TapOn({"TouchKeyboard", "Panel", "Board", "Keys", name});
    }
  }
  // This is the text on display, which may be the placeholder or a mask instead of what was typed.
  std::string Field() const { return Under({"TouchKeyboard", "Panel", "Field", "Text"})->GetComponent<engine::Text>()->text; }
  bool PanelShown() const { return Shown({"TouchKeyboard", "Panel"}); }

  engine::Ref<Asker> asker;
  std::vector<std::string> received;
};

struct EndingCase {
  const char* name;
  const char* key;
  std::vector<std::string> received;
};

class KeyboardEndingTest : public OnScreenKeyboardTest, public ::testing::WithParamInterface<EndingCase> {};

}  // namespace

TEST_P(KeyboardEndingTest, TypedTextReachesTheAskerOnlyWhenDone) {
  Open();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(Under({"TouchKeyboard", "Panel", "Board", "Keys", "Key Z", "Label"})->GetComponent<engine::Text>()->text, "Z");
  TypeKeys("ZEBRAS");
  // Takes off the last letter, so six taps leave the five letters of "ZEBRA".
  TapOn({"TouchKeyboard", "Panel", "Board", "Backspace"});
  EXPECT_EQ(Field(), "ZEBRA");
  EXPECT_TRUE(received.empty());
  TapOn({"TouchKeyboard", "Panel", "Board", GetParam().key});
  Frame();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(received, GetParam().received);
  // Tapping a key after the panel is hidden must neither type nor bring a second answer.
  TypeKeys("Q");
  Frame();
  EXPECT_EQ(received, GetParam().received) << "a closed keyboard types nothing";
}

INSTANTIATE_TEST_SUITE_P(Endings, KeyboardEndingTest,
                         ::testing::Values(EndingCase{"Done", "Done", {"ZEBRA"}},
                                           EndingCase{"Cancel", "Cancel", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnScreenKeyboardTest, OpensWithTheRequestedTextAndPlaceholderAndKeepsToTheLimit) {
  KeyboardRequest request;
  request.textPlaceholder = "Name your zoo";
  request.characterLimit = 4;
  Open(request);
  EXPECT_EQ(Field(), "Name your zoo");
  TypeKeys("PARKS");
  // With a limit of four the fifth letter is dropped, and the typed letters replace the
  // placeholder instead of following it.
  EXPECT_EQ(Field(), "PARK");
  TapOn({"TouchKeyboard", "Panel", "Board", "Done"});
  Frame();
  EXPECT_EQ(received, std::vector<std::string>{"PARK"});

  request.text = "Otter";
  // Zero means no limit: "Otter 2" has seven characters and comes back whole. The starting text
  // counts as typed text, unlike the placeholder, so new keys are added after it.
  request.characterLimit = 0;
  Open(request);
  EXPECT_EQ(Field(), "Otter");
  TapOn({"TouchKeyboard", "Panel", "Board", "Space"});
  TypeKeys("2");
  TapOn({"TouchKeyboard", "Panel", "Board", "Done"});
  Frame();
  EXPECT_EQ(received, (std::vector<std::string>{"PARK", "Otter 2"}));
}

TEST_F(OnScreenKeyboardTest, NumberPadTakesDigitsOnlyAndSecureTextIsMasked) {
  KeyboardRequest request;
  request.keyboardType = KeyboardType::NumberPad;
  request.secure = true;
  Open(request);
  // The letter key is tapped but ignored on the number pad, leaving "19".
  TypeKeys("1A9");
  const auto* panel = Under({"TouchKeyboard"})->GetComponent<OnScreenKeyboard>();
  EXPECT_EQ(panel->text(), "19");
  // One mask for each character typed, so two digits show as two masks while the real text stays
  // readable through the component.
  EXPECT_EQ(Field(), panel->secureMask + panel->secureMask);
  TapOn({"TouchKeyboard", "Panel", "Board", "Done"});
  Frame();
  EXPECT_EQ(received, std::vector<std::string>{"19"});
  // A default request follows on the same keyboard component, so the number pad's filter must not
  // carry over.
  Open();
  TypeKeys("A");
  EXPECT_EQ(panel->text(), "A") << "the next opening has every key again";
}

TEST_F(OnScreenKeyboardTest, ANewOpeningLeavesTheEarlierOneUnanswered) {
  auto& other = GameObject::Create("Other Sign").AddComponent<Asker>();
  std::vector<std::string> otherReceived;
  other.OpenKeyboard([&otherReceived](const std::string& text) { otherReceived.push_back(text); }, {});
  Frame();
  // The second request arrives while the first is still open; from here the keyboard answers the
  // new asker alone.
  Open();
  TypeKeys("FOX");
  TapOn({"TouchKeyboard", "Panel", "Board", "Done"});
  Frame();
  EXPECT_TRUE(otherReceived.empty());
  EXPECT_EQ(received, std::vector<std::string>{"FOX"});
}

TEST_F(OnScreenKeyboardTest, NoKeyboardOpensOnceItsHostIsGone) {
  // The asker is not under this root and survives, so its request finds no host and ends without
  // text or error.
  engine::DestroyImmediate(root->gameObject());
  asker->OpenKeyboard([this](const std::string& text) { received.push_back(text); }, {});
  engine::Application::Advance(0.5f);
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(OnScreenKeyboardTest, AKeyboardTemplateWithoutThePanelIsReportedAndOpensNothing) {
  engine::DestroyImmediate(root->gameObject());
  // The handle is kept in a local for the whole test, because the host is given just a plain
  // pointer to the template.
  auto notAKeyboard = GameObject::CreateTemplate("Sign Board");
  auto& host = GameObject::Create("Host").AddComponent<TouchKeyboardHost>();
  host.keyboard = notAKeyboard.get();
  asker->OpenKeyboard([this](const std::string& text) { received.push_back(text); }, {});
  engine::Application::Advance(0.5f);
  EXPECT_TRUE(received.empty());
  ASSERT_EQ(errors.size(), 1u);
  // The message has to name both the host object and the component its template lacks, so that
  // whoever set up the scene can find the mistake.
  EXPECT_NE(errors[0].find("TouchKeyboardHost \"Host\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("OnScreenKeyboard"), std::string::npos) << errors[0];
}
