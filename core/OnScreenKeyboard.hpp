#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "core/TouchKeyboard.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace menagerie {

/// The on-screen keyboard panel: a field showing the text typed so far (or the placeholder),
/// rows of letter and digit keys built from `rows` at creation, and backspace, space, done and
/// cancel keys. One panel serves every opening; each Open starts a new one.
class OnScreenKeyboard : public engine::Behaviour {
public:
  /// The panel with its blocker, on screen while an opening is in progress.
  engine::Ref<engine::GameObject> gPanel;
  engine::Ref<engine::Text> tText;
  /// Where the character keys go; rows are centred in it from the top down.
  engine::Ref<engine::RectTransform> keys;
  /// One key: a Button whose object or children hold a Text for its character.
  engine::Ref<engine::GameObject> keyTemplate;
  engine::Ref<engine::Button> bBackspace;
  engine::Ref<engine::Button> bSpace;
  engine::Ref<engine::Button> bDone;
  engine::Ref<engine::Button> bCancel;
  /// The character keys, one string of ASCII characters per row, top row first.
  std::vector<std::string> rows;
  /// Size of a key and the gap between keys and rows, in canvas units.
  glm::vec2 keySize{96.0f};
  glm::vec2 keyGap{12.0f};
  glm::vec4 textColor{1.0f};
  glm::vec4 placeholderColor{1.0f};
  /// Drawn once per character in place of the text of a secure opening.
  std::string secureMask;

  static void Fields(engine::FieldList& f);

  /// Starts a new opening with the request's text, placeholder, limit and key set (a number pad
  /// takes digits only). Returns the opening's number.
  int Open(const KeyboardRequest& request);
  /// The number of the opening in progress or last ended (0 before the first).
  int opening() const { return opening_; }
  bool isOpen() const { return status_ == TouchKeyboard::Status::Visible && opening_ > 0; }
  TouchKeyboard::Status status() const { return status_; }
  const std::string& text() const { return text_; }

  /// What the keys do; ignored when no opening is in progress.
  void Type(char character);
  void Backspace();
  void Done();
  void Cancel();

  void Awake() override;
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();

private:
  struct Key {
    char character;
    engine::Ref<engine::Button> button;
  };
  void BuildKeys();
  void Close(TouchKeyboard::Status status);

  std::vector<Key> keys_;
  KeyboardRequest request_;
  std::string text_;
  TouchKeyboard::Status status_ = TouchKeyboard::Status::Canceled;
  int opening_ = 0;
};

}  // namespace menagerie
